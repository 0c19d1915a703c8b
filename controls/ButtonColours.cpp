/*
 * Lightens, darkens and averages colours one channel at a time, with −1 taking part as white.
 */
#include "ButtonColours.h"

#include <OleColor.h>
#include <algorithm>

namespace controls {

Colour ShiftColor(Colour colour, double amount)
{
    int parts[3];
    for (int c = 0; c < 3; ++c) {
        // Amount is a share of the full range: 0xD4 shifted by 0.06 is 212 + 15.3, so 227.
        const int shifted = nearest(channelOf(colour, c) + amount * 255);
        parts[c] = amount > 0 ? std::min(shifted, 255) : std::max(shifted, 0);
    }
    return platform::rgb(parts[0], parts[1], parts[2]);
}

Colour AverageColor(Colour a, Colour b)
{
    int parts[3];
    for (int c = 0; c < 3; ++c)
        parts[c] = nearest((channelOf(a, c) + channelOf(b, c)) / 2.0);
    return platform::rgb(parts[0], parts[1], parts[2]);
}

} // namespace controls
