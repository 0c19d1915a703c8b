#pragma once

#include <QColor>
#include <QRect>

namespace reader {

// Form geometry is given in twips; 15 twips are one pixel, rounded to nearest (halves away from zero).
constexpr int twipsToPixels(int twips)
{
    return twips >= 0 ? (2 * twips + 15) / 30 : -((-2 * twips + 15) / 30);
}

constexpr QPoint twipsPoint(int left, int top)
{
    return { twipsToPixels(left), twipsToPixels(top) };
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return { twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height) };
}

// Colours of the form data are packed as 0x00BBGGRR.
inline QColor colorFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

} // namespace reader
