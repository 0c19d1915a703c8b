#pragma once

#include "FrameDrawing.h"

#include <QTimer>
#include <QWidget>

namespace controls {

// What a button's tooltip shows.
struct TooltipContent
{
    QString text;
    QString title;
    // 0 none, 1 information, 2 warning, 3 error.
    int icon = 0;
    bool balloon = false;
    bool rightToLeft = false;
    // −1: the system's tooltip colour.
    Colour back = -1;
};

// A button's own tooltip window, plain or balloon-like, at most 240 pixels wide. It appears
// after the hover delay near the pointer and goes when it is destroyed or hidden.
class ButtonTooltip : public QWidget
{
public:
    ButtonTooltip(QWidget *owner, const TooltipContent &content);

    // Starts the hover delay.
    void arm();

    static constexpr int MaximumWidth = 240;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRect() const;
    QRect titleRect() const;

    TooltipContent m_content;
    QTimer m_delay;
};

} // namespace controls
