#pragma once

#include "FrameDrawing.h"

namespace controls {

// Channel 0 (red), 1 (green) or 2 (blue); −1 reads as white.
constexpr int channelOf(Colour colour, int index)
{
    return colour < 0 ? 255 : (colour >> (8 * index)) & 0xFF;
}

// Each channel + amount × 255, rounded by nearest; held at 255 when amount is positive and
// at 0 when it is negative.
Colour ShiftColor(Colour colour, double amount);
// Each channel (a + b) / 2, rounded by nearest.
Colour AverageColor(Colour a, Colour b);

} // namespace controls
