/*
 * Loads and stores a window frame's settings through a property bag. Reading replaces missing
 * values with defaults and forces some numbers into their valid range, so later code can use those
 * as indexes or sizes. Writing passes the same defaults along with the values, and the two lists
 * have to stay in step.
 */
#include "FrameSettings.h"

#include "TitleBar.h"

#include <PropertyBag.h>
#include <algorithm>

namespace controls {

void FrameSettings::read(platform::IPropertyBag *stored)
{
    const auto read = [stored](const QString &key, const QVariant &absent) {
        return platform::ReadProperty(stored, key, absent);
    };
    themeColor = read(QStringLiteral("ThemeColor"), 6).toInt();
    // An out-of-range number moves to the nearest end: a style of -3 becomes 0, a window state of
    // 5 becomes 2 and an icon size of 600 becomes 256.
    style = std::clamp(read(QStringLiteral("Style"), 0).toInt(), 0, StyleCount - 1);
    backColorStyle = read(QStringLiteral("BackColorStyle"), 0).toInt();
    borderStyle = read(QStringLiteral("BorderStyle"), 1).toInt();
    closeButton = read(QStringLiteral("CloseButton"), true).toBool();
    maxButton = read(QStringLiteral("MaxButton"), true).toBool();
    minButton = read(QStringLiteral("MinButton"), true).toBool();
    windowState = std::clamp(read(QStringLiteral("WindowState"), 0).toInt(), 0, 2);
    // This default comes from the system's current colours, so it can differ between machines and
    // sessions.
    const uint buttonFace = platform::systemColor(platform::COLOR_BTNFACE);
    customBackColor = read(QStringLiteral("CustomBackColor"), buttonFace).toUInt();
    colorFrom = read(QStringLiteral("ColorFrom"), 0x404080u).toUInt();
    colorTo = read(QStringLiteral("ColorTo"), 0xC0E0FFu).toUInt();
    iconSize = std::clamp(read(QStringLiteral("IconSize"), 16).toInt(), 1, 256);
    changeAllBackgrounds = read(QStringLiteral("ChangeAllBackgrounds"), false).toBool();
    titleBarShadow = read(QStringLiteral("TitleBarShadow"), true).toBool();
    // Unlike the clamped values, an unknown theme becomes the system theme, not the nearest one in
    // range.
    if (themeColor < 0 || themeColor >= ThemeCount)
        themeColor = SystemTheme;
}

void FrameSettings::write(platform::IPropertyBag *bag) const
{
    // The third argument must equal the default read uses for that key; changing only one side
    // would make an omitted value come back as something else.
    const auto write = [bag](const QString &key, const QVariant &value, const QVariant &absent) {
        platform::WriteProperty(bag, key, value, absent);
    };
    const uint buttonFace = platform::systemColor(platform::COLOR_BTNFACE);
    write(QStringLiteral("ThemeColor"), themeColor, 6);
    write(QStringLiteral("Style"), style, 0);
    write(QStringLiteral("BackColorStyle"), backColorStyle, 0);
    write(QStringLiteral("BorderStyle"), borderStyle, 1);
    write(QStringLiteral("CloseButton"), closeButton, true);
    write(QStringLiteral("MaxButton"), maxButton, true);
    write(QStringLiteral("MinButton"), minButton, true);
    write(QStringLiteral("WindowState"), windowState, 0);
    // The cast gives the value the same type as its default, uint, so both arrive as the same kind
    // of QVariant.
    write(QStringLiteral("CustomBackColor"), static_cast<uint>(customBackColor), buttonFace);
    write(QStringLiteral("ColorFrom"), static_cast<uint>(colorFrom), 0x404080u);
    write(QStringLiteral("ColorTo"), static_cast<uint>(colorTo), 0xC0E0FFu);
    write(QStringLiteral("IconSize"), iconSize, 16);
    write(QStringLiteral("ChangeAllBackgrounds"), changeAllBackgrounds, false);
    write(QStringLiteral("TitleBarShadow"), titleBarShadow, true);
}

} // namespace controls
