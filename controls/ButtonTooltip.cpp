/*
 * A tooltip window that measures its title, icon and text in the constructor and sizes itself to
 * them, up to a maximum width. arm starts a one-shot timer; when it runs out, the window moves to
 * the pointer and shows itself. paintEvent uses the same titleRect and textRect as the
 * constructor, so drawing matches the measured size while content and font stay unchanged.
 */
#include "ButtonTooltip.h"

#include <OleColor.h>
#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace controls {
namespace {

constexpr int Margin = 6;
constexpr int IconSize = 16;
// The balloon's tail above its body, pointing at the mouse.
constexpr int Tail = 10;
constexpr int HoverDelay = 500;

QFont titleFont(const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

QIcon titleIcon(int icon)
{
    switch (icon) {
    case 1:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
    case 2:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    case 3:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    default:
        return {};
    }
}

} // namespace

ButtonTooltip::ButtonTooltip(QWidget *owner, const TooltipContent &content)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
    , m_content(content)
{
    setAttribute(Qt::WA_TranslucentBackground, m_content.balloon);
    setLayoutDirection(m_content.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Set before measuring, because titleRect and textRect use this font.
    setFont(QApplication::font("QTipLabel"));
    m_delay.setSingleShot(true);
    m_delay.setInterval(HoverDelay);
    connect(&m_delay, &QTimer::timeout, this, [this] {
        // Read when the delay ends, so the pointer's latest place counts. The tail's tip lies
        // about Tail pixels from the window's left edge, so shifting by -Tail puts it below the
        // pointer, Margin pixels down.
        const QPoint pointer = QCursor::pos();
        move(m_content.balloon ? pointer + QPoint(-Tail, Margin) : pointer + QPoint(0, 20));
        show();
    });

    const QRect title = titleRect();
    const QRect text = textRect();
    // right() is left + width - 1, hence the + 1: a rectangle at 6 with width 100 ends at 105 and
    // gives a window 112 wide.
    const int width = std::max(title.right(), text.right()) + 1 + Margin;
    const int height = text.bottom() + 1 + Margin;
    resize(std::min(width, MaximumWidth), height);
}

void ButtonTooltip::arm()
{
    // A title without text shows nothing. Arming again restarts the delay.
    if (!m_content.text.isEmpty())
        m_delay.start();
}

QRect ButtonTooltip::titleRect() const
{
    const int top = Margin + (m_content.balloon ? Tail : 0);
    // The empty rectangle still carries the top position, which textRect takes over for the text.
    if (m_content.title.isEmpty() && m_content.icon == 0)
        return { Margin, top, 0, 0 };
    const int left = Margin + (m_content.icon != 0 ? IconSize + 4 : 0);
    const QFontMetrics metrics(titleFont(font()));
    const QRect bounds = metrics.boundingRect(QRect(left, top, MaximumWidth - left - Margin, 1000),
        Qt::AlignLeft | Qt::TextWordWrap, m_content.title);
    return { left, top, bounds.width(), std::max(bounds.height(), IconSize) };
}

QRect ButtonTooltip::textRect() const
{
    const QRect title = titleRect();
    // With a title 16 high at top 6, bottom() is 21 and the text starts at 26, a gap of 4.
    const int top = title.height() > 0 ? title.bottom() + 1 + 4 : title.top();
    const QRect bounds = fontMetrics().boundingRect(QRect(Margin, top, MaximumWidth - 2 * Margin, 1000),
        Qt::AlignLeft | Qt::TextWordWrap, m_content.text);
    return { Margin, top, bounds.width(), bounds.height() };
}

void ButtonTooltip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, m_content.balloon);
    const QPalette colours = QApplication::palette("QTipLabel");
    const QColor back
        = m_content.back >= 0 ? platform::toQColor(m_content.back) : colours.color(QPalette::ToolTipBase);
    painter.setPen(colours.color(QPalette::ToolTipText));
    painter.setBrush(back);
    if (m_content.balloon) {
        // The half-pixel offsets centre the one-pixel pen on whole pixels, which keeps straight
        // edges sharp under antialiasing.
        const QRectF body = QRectF(rect()).adjusted(0.5, Tail + 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(body, 6, 6);
        QPainterPath tail;
        // The tail's base lies one pixel inside the body, so united merges both into one outline
        // with no line between.
        tail.moveTo(body.left() + Tail, body.top() + 1);
        tail.lineTo(body.left() + Tail, body.top() - Tail);
        tail.lineTo(body.left() + 2 * Tail, body.top() + 1);
        tail.closeSubpath();
        painter.drawPath(shape.united(tail));
    } else {
        // The outline reaches one pixel beyond the given width and height; without the -1 its
        // right and bottom lines would fall outside the window.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const QRect title = titleRect();
    if (m_content.icon != 0)
        titleIcon(m_content.icon).paint(&painter, QRect(Margin, title.top(), IconSize, IconSize));
    if (!m_content.title.isEmpty()) {
        painter.setFont(titleFont(font()));
        painter.drawText(title, Qt::AlignLeft | Qt::TextWordWrap, m_content.title);
        // textRect measures with the normal font, so it must be back before the text is drawn.
        painter.setFont(font());
    }
    painter.drawText(textRect(), Qt::AlignLeft | Qt::TextWordWrap, m_content.text);
}

} // namespace controls
