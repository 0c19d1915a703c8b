#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

// The stored settings of one control. A key that is missing reads as its absent value, and
// a value equal to its absent value is not written.
class PropertyBag
{
public:
    PropertyBag() = default;
    explicit PropertyBag(QVariantMap values)
        : m_values(std::move(values))
    {
    }

    // The stored value converted to the type of absent; absent when the key is missing or
    // its text does not convert.
    QVariant ReadProperty(const QString &key, const QVariant &absent) const;
    void WriteProperty(const QString &key, const QVariant &value, const QVariant &absent);

    const QVariantMap &values() const { return m_values; }

private:
    QVariantMap m_values;
};

// A window's stored form data: a small resource file of "[ControlName]" sections holding
// "Key=Value" lines. Numbers may be written in decimal or as &H hexadecimal (colours as
// &HBBGGRR), Booleans as True or False. Lines starting with ';' are comments.
struct FormData
{
    QMap<QString, PropertyBag> controls;
};

// Reads the file; on failure returns false with a message naming the file and the line.
bool loadFormData(const QString &path, FormData &data, QString &error);
bool parseFormData(const QString &text, FormData &data, QString &error);

} // namespace platform
