/*
 * Loads and saves a control's font through a property bag: reading takes a font value or its text
 * and otherwise falls back to the caller's font, while writing passes the font as a value.
 */
#include "StoredFont.h"

#include <PropertyBag.h>

namespace controls {

QFont ReadFontProperty(platform::IPropertyBag *bag, const QString &key, const QFont &absent)
{
    QVariant stored;
    if (!bag || platform::FAILED(bag->Read(key, &stored)))
        return absent;
    if (stored.typeId() == QMetaType::QFont)
        return stored.value<QFont>();
    QFont font;
    // A string that fromString rejects is not an error; it ends at the fallback below.
    if (stored.typeId() == QMetaType::QString && font.fromString(stored.toString()))
        return font;
    return absent;
}

void WriteFontProperty(
    platform::IPropertyBag *bag, const QString &key, const QFont &font, const QFont &absent)
{
    platform::WriteProperty(bag, key, QVariant::fromValue(font), QVariant::fromValue(absent));
}

} // namespace controls
