#pragma once

#include <QFont>

namespace platform {
class IPropertyBag;
}

namespace controls {

// A control's font in stored form data: a font value, or its text as QFont::toString writes
// it ("Tahoma,8.25,..."); anything else reads as the absent font.
QFont ReadFontProperty(platform::IPropertyBag *bag, const QString &key, const QFont &absent);
void WriteFontProperty(
    platform::IPropertyBag *bag, const QString &key, const QFont &font, const QFont &absent);

} // namespace controls
