/*
 * Paints gradients, frames and single pixels through a QPainter, in the painter's own coordinates.
 * A gradient is worked out pixel by pixel in an image and drawn in one call, while the other
 * shapes are plain fills. Nothing is kept between calls, so what is drawn later covers what was
 * drawn before.
 */
#include "ButtonDrawing.h"

#include "ButtonColours.h"

#include <OleColor.h>
#include <QImage>
#include <QPainter>

namespace controls {
namespace {

Colour step(Colour from, Colour to, int i, int steps)
{
    // A block one pixel long in the gradient's direction has no steps, and the division below
    // would be by zero.
    if (steps == 0)
        return AverageColor(from, to);
    int parts[3];
    for (int c = 0; c < 3; ++c) {
        const int a = channelOf(from, c);
        // Multiplying before dividing keeps the precision: from 0 to 255, step 1 of 2 gives 127.
        // The difference may be negative; the result stays between both ends.
        parts[c] = a + (channelOf(to, c) - a) * i / steps;
    }
    return platform::rgb(parts[0], parts[1], parts[2]);
}

QRgb rgbOf(Colour colour)
{
    return qRgb(channelOf(colour, 0), channelOf(colour, 1), channelOf(colour, 2));
}

} // namespace

void GradientFill(QPainter &dc, int x, int y, int width, int height, Colour from, Colour to, int direction)
{
    if (width < 1 || height < 1)
        return;
    QImage block(width, height, QImage::Format_RGB32);
    if (direction == LeftToRight || direction == TopToBottom) {
        const bool across = direction == LeftToRight;
        const int steps = (across ? width : height) - 1;
        for (int j = 0; j < height; ++j) {
            auto *line = reinterpret_cast<QRgb *>(block.scanLine(j));
            for (int i = 0; i < width; ++i)
                line[i] = rgbOf(step(from, to, across ? i : j, steps));
        }
    } else {
        // The corner opposite the start is width − 1 plus height − 1 steps away, so it gets
        // exactly the end colour.
        const int steps = width + height - 2;
        for (int j = 0; j < height; ++j) {
            auto *line = reinterpret_cast<QRgb *>(block.scanLine(j));
            // Diagonal up counts rows from the bottom; an unknown direction also ends up here.
            const int rows = direction == DiagonalDown ? j : height - 1 - j;
            for (int i = 0; i < width; ++i)
                line[i] = rgbOf(step(from, to, i + rows, steps));
        }
    }
    dc.drawImage(x, y, block);
}

void FrameBox(QPainter &dc, int x, int y, int width, int height, Colour colour)
{
    if (width < 1 || height < 1)
        return;
    const QColor c = platform::toQColor(colour);
    dc.fillRect(x, y, width, 1, c);
    dc.fillRect(x, y + height - 1, width, 1, c);
    dc.fillRect(x, y, 1, height, c);
    dc.fillRect(x + width - 1, y, 1, height, c);
}

void FillBox(QPainter &dc, Colour colour, const QRect &rect)
{
    dc.fillRect(rect, platform::toQColor(colour));
}

void CornerPixels(QPainter &dc, int width, int height, Colour colour)
{
    for (const QPoint at :
        { QPoint(1, 1), QPoint(1, height - 2), QPoint(width - 2, 1), QPoint(width - 2, height - 2) })
        SetPixel(dc, at.x(), at.y(), colour);
}

void SetPixel(QPainter &dc, int x, int y, Colour colour)
{
    dc.fillRect(x, y, 1, 1, platform::toQColor(colour));
}

} // namespace controls
