#pragma once

#include "FrameDrawing.h"

class QPainter;
class QRect;

namespace controls {

// GradientFill directions.
enum GradientDirection { LeftToRight = 0, TopToBottom = 1, DiagonalDown = 2, DiagonalUp = 3 };

// A block of width × height pixels at (x, y), one colour per step: step i of n (n = width − 1,
// height − 1, or width + height − 2 for the diagonals) is from + (to − from) × i / n per
// channel, in integer arithmetic; a single step is the average of both colours. Diagonal
// down runs from the top-left corner, diagonal up from the bottom-left one. Nothing is drawn
// when width or height is below 1.
void GradientFill(QPainter &dc, int x, int y, int width, int height, Colour from, Colour to, int direction);

// A one-pixel frame on the outermost pixels of the width × height block at (x, y).
void FrameBox(QPainter &dc, int x, int y, int width, int height, Colour colour);
void FillBox(QPainter &dc, Colour colour, const QRect &rect);
// The pixels (1, 1), (1, H − 2), (W − 2, 1) and (W − 2, H − 2) of a W × H button.
void CornerPixels(QPainter &dc, int width, int height, Colour colour);
void SetPixel(QPainter &dc, int x, int y, Colour colour);

} // namespace controls
