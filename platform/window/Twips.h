#pragma once

#include <cmath>

namespace platform {

// 15 twips are one logical pixel.
constexpr int TwipsPerPixel = 15;

// Rounded to the nearest pixel once, where geometry in twips is read.
inline int pixelsFromTwips(double twips)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}
constexpr int twipsFromPixels(int pixels)
{
    return pixels * TwipsPerPixel;
}

} // namespace platform
