#pragma once

#include <QRect>
#include <cmath>

namespace platform {

// 15 twips are one logical pixel.
constexpr int TwipsPerPixel = 15;

// Rounded to the nearest pixel (halves away from zero) once, where geometry in twips is read.
inline int pixelsFromTwips(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}
constexpr int twipsFromPixels(int pixels)
{
    return pixels * TwipsPerPixel;
}

inline QPoint pointFromTwips(int left, int top)
{
    return { pixelsFromTwips(left), pixelsFromTwips(top) };
}

// Left, top, width, height in twips.
inline QRect rectFromTwips(int left, int top, int width, int height)
{
    return { pixelsFromTwips(left), pixelsFromTwips(top), pixelsFromTwips(width), pixelsFromTwips(height) };
}

} // namespace platform
