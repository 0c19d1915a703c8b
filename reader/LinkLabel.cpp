/*
 * Gives a QLabel the look of a link and turns a left-button release over it into Click.
 */
#include "LinkLabel.h"

#include <Fonts.h>
#include <QMouseEvent>

namespace reader {

LinkLabel::LinkLabel(const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
{
    QFont font = controls::songTi9();
    font.setUnderline(true);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::setForeColor(const QColor &color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A press let go outside the label raises nothing, so a click can still be called off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Click();
    QLabel::mouseReleaseEvent(event);
}

} // namespace reader
