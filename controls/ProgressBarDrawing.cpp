/*
 * Paints a progress bar from a scene and computes its fill position and window shape.
 * DrawProgressBar turns the fraction into an extent, the fill's right edge or, when vertical, its
 * top edge, and hands it to the fill, chunk and separator steps. Each step paints over the one
 * before, so their order shapes the picture. Only the scene and the painter carry data between
 * them.
 */
#include "ProgressBarDrawing.h"

#include <OleColor.h>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace controls {
namespace {

constexpr int BlockPitch = 10;
// The pitch exceeds the length by 2, which leaves two white pixels between chunks.
constexpr int ChunkPitch = 12;
constexpr int ChunkLength = 10;

// [left, right) × [top, bottom), empty when either side is not positive.
QRect span(int left, int right, int top, int bottom)
{
    if (right <= left || bottom <= top)
        return {};
    return QRect(left, top, right - left, bottom - top);
}

void fill(QPainter &dc, const QRect &area, Colour colour)
{
    if (!area.isEmpty())
        dc.fillRect(area, platform::toQColor(colour));
}

// A one-pixel outline just inside the rectangle.
void frame(QPainter &dc, const QRect &area, const QColor &colour)
{
    if (area.isEmpty())
        return;
    dc.fillRect(area.left(), area.top(), area.width(), 1, colour);
    // QRect's bottom() and right() name the last row and column inside the rectangle, so the
    // outline stays within it.
    dc.fillRect(area.left(), area.bottom(), area.width(), 1, colour);
    dc.fillRect(area.left(), area.top(), 1, area.height(), colour);
    dc.fillRect(area.right(), area.top(), 1, area.height(), colour);
}

// The glossy fill: pale bands along two edges around a solid core.
void drawFill(QPainter &dc, const ProgressBarScene &s, int extent)
{
    const Colour pale = LightenColor(s.color, 150);
    const int W = s.width;
    const int H = s.height;
    if (s.vertical) {
        const int T = extent;
        GradientRect(dc, span(2, 8, T, T + H), pale, s.color, Qt::Horizontal);
        fill(dc, span(7, W - 8, T, H), s.color);
        GradientRect(dc, span(W - 8, W - 2, T, T + H), s.color, pale, Qt::Horizontal);
        return;
    }
    const int F = extent;
    // The fill starts at column 2, so an extent of 0 gives empty spans and paints nothing. The
    // core overlaps both bands: it covers the last row of the upper one, and the lower one, drawn
    // later, covers the core's last two rows.
    GradientRect(dc, span(2, F, 3, 9), pale, s.color, Qt::Vertical);
    fill(dc, span(2, F, 8, H - 6), s.color);
    GradientRect(dc, span(2, F, H - 8, H - 2), s.color, pale, Qt::Vertical);
}

// Searching: three chunks from the fill extent on, the palest first.
void drawChunks(QPainter &dc, const ProgressBarScene &s, int extent)
{
    const int W = s.width;
    const int H = s.height;
    for (int k = 0; k < 3; ++k) {
        // The amounts fall from 220 and 200 to 140 and 120 over the three chunks, and a smaller
        // amount stays closer to the bar's colour.
        const Colour P = LightenColor(s.color, 220 - 40 * k);
        const Colour Q = LightenColor(s.color, 200 - 40 * k);
        const int start = extent + ChunkPitch * k;
        const int end = start + ChunkLength;
        if (s.vertical) {
            GradientRect(dc, span(2, 8, start, end), P, Q, Qt::Vertical);
            fill(dc, span(8, W - 8, start, end), Q);
            GradientRect(dc, span(W - 8, W - 2, start, end), Q, P, Qt::Vertical);
        } else {
            GradientRect(dc, span(start, end, 3, 9), P, Q, Qt::Vertical);
            fill(dc, span(start, end, 8, H - 6), Q);
            GradientRect(dc, span(start, end, H - 8, H - 2), Q, P, Qt::Vertical);
        }
    }
}

// White gaps of 2 pixels that cut the fill into blocks of 8.
void drawSeparators(QPainter &dc, const ProgressBarScene &s, int extent)
{
    if (s.vertical) {
        // Counts up from the bottom edge, as the fill does. With height 100 and extent 50 the last
        // gap is rows 58 and 59, leaving a block on rows 50 to 57.
        for (int d = s.height; d >= extent + 8; d -= BlockPitch)
            fill(dc, span(0, s.width, d - 2, d), White);
        return;
    }
    // The first gap covers columns 10 and 11, so the first block runs from column 2 to 9.
    for (int d = 8; d <= extent; d += BlockPitch)
        fill(dc, span(d + 2, d + 4, 0, s.height), White);
}

void drawBorder(QPainter &dc, int W, int H)
{
    const QColor dark(104, 104, 104);
    // Of this frame only the top line stays visible: the next frame covers its left side and the
    // dark outline its right and bottom. The corner dots come last so that they stay dark.
    frame(dc, span(1, W, 1, H), QColor(190, 190, 190));
    frame(dc, span(1, W - 1, 2, H - 1), QColor(239, 239, 239));
    frame(dc, span(0, W, 0, H), dark);
    for (const QPoint corner : { QPoint(1, 1), QPoint(W - 2, 1), QPoint(1, H - 2), QPoint(W - 2, H - 2) })
        dc.fillRect(corner.x(), corner.y(), 1, 1, dark);
}

} // namespace

// With amount 150 a channel of 0 becomes 150, 100 becomes 150 + 41 = 191, and 255 stays 255.
Colour LightenColor(Colour colour, int amount)
{
    const auto lighten = [amount](int c) { return std::min(255, amount + (255 - amount) * c / 255); };
    return platform::rgb(lighten(platform::redOf(colour)), lighten(platform::greenOf(colour)),
        lighten(platform::blueOf(colour)));
}

double fillFraction(int value, int min, int max)
{
    // Converting before subtracting avoids integer overflow. When max equals min, a value equal to
    // both gives 0 / 0 and counts as 0, while a larger value gives infinity and is cut to 1.
    const double fraction = (static_cast<double>(value) - min) / (static_cast<double>(max) - min);
    if (std::isnan(fraction) || fraction < 0)
        return 0;
    return std::min(fraction, 1.0);
}

int fillRight(double fraction, int width)
{
    // For a fraction of 0.5 and width 214, 107 is cut down to 100.
    int x = nearest(fraction * width);
    x -= x % BlockPitch;
    return std::max(x, 0);
}

int fillTop(double fraction, int height)
{
    // For a fraction of 0.5 and height 100 this gives 48. The remainder of 48 − 100 is −2, so
    // subtracting it moves the top down to 50 and the filled height is 50.
    int y = nearest(height * (1 - fraction - 0.02));
    y -= (y - height) % BlockPitch;
    return std::min(y, height);
}

void GradientRect(QPainter &dc, const QRect &area, Colour first, Colour second, Qt::Orientation direction)
{
    if (area.isEmpty())
        return;
    const bool rows = direction == Qt::Vertical;
    const int steps = rows ? area.height() : area.width();
    // The channels are scaled by 256 so that small differences still advance in fractions. From 0
    // to 200 in four steps gives 0, 50, 100, 150: the second colour itself is not reached.
    const auto channel = [steps](int from, int to, int i) {
        const int from16 = from * 256;
        return (from16 + (to * 256 - from16) * i / steps) / 256;
    };
    for (int i = 0; i < steps; ++i) {
        const QColor colour(channel(platform::redOf(first), platform::redOf(second), i),
            channel(platform::greenOf(first), platform::greenOf(second), i),
            channel(platform::blueOf(first), platform::blueOf(second), i));
        if (rows)
            dc.fillRect(area.left(), area.top() + i, area.width(), 1, colour);
        else
            dc.fillRect(area.left() + i, area.top(), 1, area.height(), colour);
    }
}

void DrawProgressBar(QPainter &dc, const ProgressBarScene &s)
{
    const QRect client(0, 0, s.width, s.height);
    if (client.isEmpty())
        return;
    dc.fillRect(client, Qt::white);
    const int extent = s.vertical ? fillTop(s.fraction, s.height) : fillRight(s.fraction, s.width);
    if (s.scrolling == 2)
        drawChunks(dc, s, extent);
    else
        drawFill(dc, s, extent);
    // The separators span the bar's full breadth, so the border has to be drawn after them.
    if (s.scrolling == 0)
        drawSeparators(dc, s, extent);
    if (s.showText && s.scrolling == 2) {
        dc.setFont(s.font);
        dc.setPen(Qt::black);
        dc.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("正在查找.."));
    }
    drawBorder(dc, s.width, s.height);
}

QRegion roundedRegion(int width, int height)
{
    // Starts from the full rectangle and removes single pixels. At the top left (0,0), (1,0) and
    // (0,1) go, which leaves (1,1), where drawBorder sets a dark dot, as the corner's outermost
    // pixel.
    QRegion region(0, 0, width, height);
    const int r = width - 1;
    const int b = height - 1;
    for (const QPoint p :
        { QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(r, 0), QPoint(r - 1, 0), QPoint(r, 1),
            QPoint(0, b), QPoint(1, b), QPoint(0, b - 1), QPoint(r, b), QPoint(r - 1, b), QPoint(r, b - 1) })
        region -= QRegion(p.x(), p.y(), 1, 1);
    return region;
}

} // namespace controls
