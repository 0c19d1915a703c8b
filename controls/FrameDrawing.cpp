/*
 * Paints lines, outlines and gradients in whole pixels, with colours held as packed integers. The
 * gradients are built from one-pixel fills whose colours are interpolated per channel, and halves
 * go through nearest so that results are the same everywhere. Lines leave out their end point, and
 * both the outline and the cylinder gradient rely on such gaps to make their parts meet.
 */
#include "FrameDrawing.h"

#include <OleColor.h>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>
#include <cstdlib>

namespace controls {
namespace {

void pixel(QPainter &dc, int x, int y, const QColor &colour)
{
    dc.fillRect(x, y, 1, 1, colour);
}

int channel(Colour colour, int shift)
{
    // Shift 0 is red, 8 green and 16 blue. A negative colour gives 255 in each channel, which
    // makes it white.
    return colour < 0 ? 255 : (colour >> shift) & 0xFF;
}

// Visits the points from (x1, y1) towards (x2, y2), the end point excluded.
template <typename Visit> void bresenham(int x1, int y1, int x2, int y2, Visit visit)
{
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    // Both tests below may pass in one round, giving a diagonal step. From (0, 0) to (4, 2) the
    // points visited are (0, 0), (1, 1), (2, 1) and (3, 2).
    int error = dx + dy;
    int x = x1;
    int y = y1;
    while (x != x2 || y != y2) {
        visit(x, y);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

Colour between(Colour start, Colour end, int i, int steps)
{
    int parts[3];
    for (int c = 0; c < 3; ++c) {
        const int s = channel(start, 8 * c);
        const int e = channel(end, 8 * c);
        parts[c] = nearest(s + static_cast<double>(e - s) * i / steps);
    }
    return platform::rgb(parts[0], parts[1], parts[2]);
}

} // namespace

int nearest(double v)
{
    const double floor = std::floor(v);
    const double rest = v - floor;
    int result = static_cast<int>(floor);
    // An odd floor moves up at exactly one half and an even one stays: 2.5 gives 2, 3.5 gives 4
    // and -2.5 gives -2.
    if (rest > 0.5 || (rest == 0.5 && (result % 2 != 0)))
        ++result;
    return result;
}

Colour BlendColor(Colour a, Colour b, int weight)
{
    int parts[3];
    // Weight 255 gives a, weight 0 gives b.
    for (int c = 0; c < 3; ++c)
        parts[c] = nearest((weight * channel(a, 8 * c) + (255 - weight) * channel(b, 8 * c)) / 255.0);
    return platform::rgb(parts[0], parts[1], parts[2]);
}

void APILineEx(QPainter &dc, int x1, int y1, int x2, int y2, Colour colour)
{
    const QColor c = platform::toQColor(colour);
    if (y1 == y2) {
        // Drawn leftwards, the excluded end is the left one: from 5 to 2 the fill covers 3, 4 and
        // 5. Equal points give a width of 0 and draw nothing.
        dc.fillRect(x1 <= x2 ? x1 : x2 + 1, y1, std::abs(x2 - x1), 1, c);
        return;
    }
    if (x1 == x2) {
        dc.fillRect(x1, y1 <= y2 ? y1 : y2 + 1, 1, std::abs(y2 - y1), c);
        return;
    }
    const int scale = dc.device() ? std::max(1, qRound(dc.device()->devicePixelRatio())) : 1;
    if (scale == 1) {
        // Bresenham, stopping before the end point as the system's line routine does.
        bresenham(x1, y1, x2, y2, [&](int x, int y) { pixel(dc, x, y, c); });
        return;
    }
    // On a high-density surface the slope is drawn in device pixels, a pixel thick, over the
    // same pixels as above: a smooth line instead of a staircase of doubled pixels.
    const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    // Finds where the last logical pixel before the end point starts, in device pixels. From (0,
    // 0) to (4, 2) at scale 2 that is (6, 3). The end is then moved one further, to (7, 4),
    // because bresenham leaves its end point out. steps is at least 1, since level and upright
    // lines have already returned.
    const auto last
        = [&](int from, int to) { return from * scale + (to - from) * scale * (steps - 1) / steps; };
    dc.save();
    dc.scale(1.0 / scale, 1.0 / scale);
    const int lastX = last(x1, x2);
    const int lastY = last(y1, y2);
    const int endX = lastX + (x2 > x1 ? 1 : x2 < x1 ? -1 : 0);
    const int endY = lastY + (y2 > y1 ? 1 : y2 < y1 ? -1 : 0);
    bresenham(x1 * scale, y1 * scale, endX, endY, [&](int x, int y) { dc.fillRect(x, y, scale, scale, c); });
    dc.restore();
}

void ApiRectangle(QPainter &dc, int x, int y, int width, int height, Colour colour)
{
    // The sides run head to tail: each leaves out its end point, which the next one paints first.
    // The outline covers width + 1 by height + 1 pixels, so 2 by 2 gives a 3 by 3 ring.
    APILineEx(dc, x, y, x + width, y, colour);
    APILineEx(dc, x + width, y, x + width, y + height, colour);
    APILineEx(dc, x + width, y + height, x, y + height, colour);
    APILineEx(dc, x, y + height, x, y, colour);
}

void DrawGradientLines(QPainter &dc, Colour start, Colour end, Box box, bool vertical)
{
    const int steps = vertical ? box.height : box.width;
    // A box with one step or none draws nothing, so between never divides by zero.
    for (int i = 1; i < steps; ++i) {
        const QColor c = platform::toQColor(between(start, end, i, steps));
        if (vertical)
            dc.fillRect(box.x, box.y + i, box.width, 1, c);
        else
            dc.fillRect(box.x + i, box.y, 1, box.height, c);
    }
}

void DrawGradCilinder(QPainter &dc, Colour a, Colour b, Box box, bool vertical, double ratio)
{
    // Ratios of 1 or less are raised just above 1, which keeps the divisions below valid and the
    // second part's length positive.
    if (ratio <= 1)
        ratio = 1.01;
    const int length = vertical ? box.height : box.width;
    const int origin = vertical ? box.y : box.x;
    const int first = nearest(length / ratio);
    const int second = nearest((ratio - 1) * length / ratio + 1);
    const int secondStart = nearest(length / ratio + origin - 1);
    if (vertical) {
        DrawGradientLines(dc, a, b, { box.x, box.y, box.width, first }, true);
        DrawGradientLines(dc, b, a, { box.x, secondStart, box.width, second }, true);
    } else {
        DrawGradientLines(dc, a, b, { box.x, box.y, first, box.height }, false);
        DrawGradientLines(dc, b, a, { secondStart, box.y, second, box.height }, false);
    }
}

void DrawGradientInRectangle(
    QPainter &dc, Colour a, Colour b, Box box, int kind, bool withBorder, Colour borderColour, double ratio)
{
    // The plain gradients run from b to a, while the cylinders have a at both ends and b where the
    // parts meet. An unknown kind paints no fill but can still get a border.
    switch (kind) {
    case VerticalGradient:
        DrawGradientLines(dc, b, a, box, true);
        break;
    case HorizontalGradient:
        DrawGradientLines(dc, b, a, box, false);
        break;
    case VerticalCylinder:
        DrawGradCilinder(dc, a, b, box, true, ratio);
        break;
    case HorizontalCylinder:
        DrawGradCilinder(dc, a, b, box, false, ratio);
        break;
    default:
        break;
    }
    // Drawn last, the border also covers the first line that the gradients leave unpainted.
    if (withBorder)
        ApiRectangle(dc, box.x, box.y, box.width, box.height, borderColour);
}

void PaintShpInBar(QPainter &dc, Colour light, Colour dark, int height, int width)
{
    // The dots repeat every 4 pixels; a width of 100 starts them at 33.
    const int x0 = nearest((width - 34) / 2.0);
    const int y0 = nearest((height - 2) / 2.0);
    for (int i = 0; i < 9; ++i) {
        ApiRectangle(dc, x0 + 4 * i + 1, y0 + 1, 2, 2, light);
        // Drawn over the light ring, which is offset by one pixel, so the light colour shows only
        // below and to the right.
        ApiRectangle(dc, x0 + 4 * i, y0, 2, 2, dark);
    }
}

} // namespace controls
