#pragma once

#include <QRect>

namespace dictionary {

// Geometry of the design is in twips: 15 twips make one pixel, rounded to nearest.
constexpr int twips(int value)
{
    return (value + 7) / 15;
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace dictionary
