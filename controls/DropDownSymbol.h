#pragma once

#include "FrameDrawing.h"

class QPainter;
class QRect;

namespace controls {

// The drop-down symbol: the first character of the decimal text of `symbol` in the symbol
// font "Marlett" (14 pixels high) when the system has it, else the same shape drawn here
// (0 minimize, 1 maximize, 2 restore, 3 to 6 triangles left, right, up and down); other
// characters in the painter's font.
void drawDropDownSymbol(QPainter &dc, const QRect &area, int symbol, Colour colour);

} // namespace controls
