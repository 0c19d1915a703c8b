#pragma once

#include <QColor>
#include <cstdint>

namespace platform {

// A colour as the controls store it: 0x00BBGGRR, or a system colour reference (high bit set
// plus a system colour index).
using OLE_COLOR = std::uint32_t;

constexpr OLE_COLOR SystemColorFlag = 0x80000000u;

// System colour indices, resolved from the application palette.
enum SystemColor : std::uint32_t {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
};

constexpr OLE_COLOR systemColor(SystemColor index)
{
    return SystemColorFlag | index;
}

constexpr std::int32_t rgb(int red, int green, int blue)
{
    return static_cast<std::int32_t>((blue & 0xFF) << 16 | (green & 0xFF) << 8 | (red & 0xFF));
}
constexpr int redOf(std::int32_t colour)
{
    return colour & 0xFF;
}
constexpr int greenOf(std::int32_t colour)
{
    return (colour >> 8) & 0xFF;
}
constexpr int blueOf(std::int32_t colour)
{
    return (colour >> 16) & 0xFF;
}

// A plain colour (0x00BBGGRR) for a colour value, resolving system colours now; −1 when the
// value names no colour (an unknown system index or bits above the 24 colour bits).
std::int32_t translateColor(OLE_COLOR value);

// −1 reads as white, as the drawing code of the controls treats it.
QColor toQColor(std::int32_t colour);
std::int32_t fromQColor(const QColor &colour);

} // namespace platform
