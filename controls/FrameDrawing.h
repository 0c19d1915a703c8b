#pragma once

#include <cstdint>

class QPainter;

namespace controls {

// A colour as 0x00BBGGRR; −1 reads as white.
using Colour = std::int32_t;

constexpr Colour White = 0xFFFFFF;
constexpr Colour Black = 0;

// A rectangle as the drawing routines take it: left, top, width, height.
struct Box
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

enum GradientKind {
    VerticalGradient = 0,
    HorizontalGradient = 1,
    VerticalCylinder = 2,
    HorizontalCylinder = 3
};

// v rounded to the nearest integer, halves to the even neighbour.
int nearest(double v);

// Each channel (weight × a + (255 − weight) × b) / 255, rounded by nearest.
Colour BlendColor(Colour a, Colour b, int weight);

// A one-pixel line from (x1, y1) to (x2, y2), the end point excluded.
void APILineEx(QPainter &dc, int x1, int y1, int x2, int y2, Colour colour);
// The outline through (x, y), (x + width, y), (x + width, y + height), (x, y + height).
void ApiRectangle(QPainter &dc, int x, int y, int width, int height, Colour colour);

// Lines 1 to steps − 1 from start towards end; line 0 is not drawn. Vertical: horizontal
// lines over steps = height; otherwise vertical lines over steps = width.
void DrawGradientLines(QPainter &dc, Colour start, Colour end, Box box, bool vertical);
void DrawGradCilinder(QPainter &dc, Colour a, Colour b, Box box, bool vertical, double ratio);
void DrawGradientInRectangle(
    QPainter &dc, Colour a, Colour b, Box box, int kind, bool withBorder, Colour borderColour, double ratio);

// The nine grip dots of style 1 across a bar of the given width.
void PaintShpInBar(QPainter &dc, Colour light, Colour dark, int height, int width);

} // namespace controls
