#include "Frame.h"

#include <QPainter>

namespace reader {

namespace {

// The line runs this far below the frame's top, so the caption's middle sits on it.
constexpr int LineTop = 6;
constexpr int CaptionLeft = 6;
// Blank space either side of the caption, where the line stops.
constexpr int CaptionPadding = 4;

} // namespace

Frame::Frame(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
{
}

void Frame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!title().isEmpty()) {
        const QRect caption(CaptionLeft, 0, fontMetrics().horizontalAdvance(title()) + 2 * CaptionPadding,
            fontMetrics().height());
        // The palette's current group follows the frame's state, so a disabled frame's caption greys.
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
        painter.setClipRegion(QRegion(rect()).subtracted(caption));
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, LineTop, -1, -1));
}

} // namespace reader
