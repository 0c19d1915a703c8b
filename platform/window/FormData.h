#pragma once

#include <ComPtr.h>
#include <PropertyBag.h>
#include <QMap>
#include <QString>

namespace platform {

// A window's stored form data: a small resource file of "[ControlName]" sections holding
// "Key=Value" lines. Numbers may be written in decimal or as &H hexadecimal (colours as
// &HBBGGRR), Booleans as True or False. Lines starting with ';' are comments. Each control's
// section is a property bag of the values' text, converted when the control reads it.
struct FormData
{
    QMap<QString, ComPtr<PropertyBag>> controls;
};

// Reads the file; on failure returns false with a message naming the file and the line.
bool loadFormData(const QString &path, FormData &data, QString &error);
bool parseFormData(const QString &text, FormData &data, QString &error);

} // namespace platform
