#include "vxFormsPrivate.h"

#include <QMouseEvent>
#include <QWindow>

namespace controls {

QWidget *vxForms::Impl::makeGrip(const char *name)
{
    auto *grip = new QWidget(host);
    grip->setObjectName(QLatin1String(name));
    grip->setAutoFillBackground(true);
    grip->setMouseTracking(true);
    grip->installEventFilter(q);
    grip->show();
    return grip;
}

void vxForms::Impl::createGrips()
{
    if (gripsCreated || !host)
        return;
    gripsCreated = true;
    gripRight = makeGrip("m_picRight");
    gripBottom = makeGrip("m_picBottom");
    placeGrips();
}

void vxForms::Impl::placeGrips()
{
    if (!gripsCreated || !host || !gripRight || !gripBottom)
        return;
    const int W = host->width();
    const int H = host->height();
    const int T = titleHeight();
    gripRight->setGeometry(W - 4, T + 9, 3, H - (T + 10));
    gripBottom->setGeometry(4, H - 4, W - 8, 3);
    for (QWidget *grip : { gripRight.data(), gripBottom.data() }) {
        QPalette palette = grip->palette();
        palette.setColor(QPalette::Window, platform::toQColor(barDark));
        grip->setPalette(palette);
        grip->raise();
    }
}

int vxForms::Impl::gripPointerAt(const QWidget *grip, QPoint at) const
{
    if (borderStyle != 1 || maximized())
        return DefaultPointer;
    if (grip == gripBottom)
        return at.x() >= grip->width() - 15 ? SizeNWSE : SizeNS;
    return at.y() > host->height() - titleHeight() - 20 ? SizeNWSE : SizeWE;
}

void vxForms::Impl::setGripPointer(QWidget *grip, int pointer)
{
    grip->setProperty("pointer", pointer);
    grip->setCursor(cursorOf(pointer));
}

void vxForms::Impl::resetGripPointers()
{
    for (QWidget *grip : { gripRight.data(), gripBottom.data() })
        if (grip)
            setGripPointer(grip, DefaultPointer);
}

bool vxForms::Impl::gripEvent(QWidget *grip, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (resizeMode > 0 && (mouse->buttons() & Qt::LeftButton)) {
            // The grips are the frame's siblings on the host.
            const QPoint at = q->mapFrom(host, grip->mapTo(host, mouse->position().toPoint()));
            frameMove(mouse->buttons(), mouse->modifiers(), at, mouse->globalPosition().toPoint());
        } else if (mouse->buttons() == Qt::NoButton) {
            setGripPointer(grip, gripPointerAt(grip, mouse->position().toPoint()));
        }
        return true;
    }
    case QEvent::MouseButtonPress:
        if (!maximized())
            resizeMode = grip->property("pointer").toInt();
        return true;
    case QEvent::MouseButtonRelease:
        resizeMode = 0;
        return true;
    default:
        return false;
    }
}

void vxForms::Impl::frameMove(
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint at, QPoint global)
{
    Q_EMIT q->MouseMove(buttonCode(buttons), shiftCode(modifiers), at.x(), at.y());
    createGrips();
    if (manualDrag) {
        form().move(global - dragOffset);
        return;
    }
    const int T = titleHeight();
    inTitleBar = at.y() < T;
    syncScene();
    hotButton = HitTestCaptionBtn(scene, at.x(), at.y());
    if (hotButton != -1) {
        q->setToolTip(scene.buttons[hotButton].toolTip);
        if (hotButton != lastHotButton) {
            if (lastHotButton != -1)
                DrawCaptionBtns(ButtonState::Normal, barDark, lastHotButton);
            if (pressedButton == -1 || pressedButton == hotButton)
                drawHot(hotButton, pressedButton == hotButton ? ButtonState::Pressed : ButtonState::Hot);
            q->setCursor(Qt::PointingHandCursor);
            lastHotButton = hotButton;
        }
        return;
    }
    q->setToolTip(QString());
    if (lastHotButton != -1) {
        DrawCaptionBtns(ButtonState::Normal, barDark, lastHotButton);
        q->unsetCursor();
        lastHotButton = -1;
    }
    if (maximized())
        return;
    if (!(buttons & Qt::LeftButton)) {
        resetGripPointers();
        return;
    }
    if (resizeMode > 0) {
        resizeTo(at);
    } else if (pressedButton == -1 && inTitleBar && canMove && !inButtonStrip(at.x())) {
        startDrag(global);
    }
    restoreRect = formRectTwips();
}

void vxForms::Impl::drawHot(int index, ButtonState state)
{
    DrawCaptionBtns(state, barDark, index);
    if (index == MaxBtn && state == ButtonState::Hot)
        scene.buttons[MaxBtn].toolTip
            = maximized() ? QStringLiteral("向下") + item(0)->text().left(2) : item(4)->text().left(3);
    q->setToolTip(scene.buttons[index].toolTip);
}

bool vxForms::Impl::inButtonStrip(int x) const
{
    return scene.leftmostButton >= 0 && x >= scene.buttons[scene.leftmostButton].left;
}

void vxForms::Impl::resizeTo(QPoint at)
{
    QWidget &f = form();
    const int T = titleHeight();
    int x = at.x();
    int y = at.y();
    if (x < 130 || y < T + 15)
        resetGripPointers();
    x = std::max(x, 130);
    y = std::max(y, T + 15);
    const int width = resizeMode == SizeNS ? f.width() : x + 5;
    const int height = resizeMode == SizeWE ? f.height() : y + 5;
    f.resize(width, height);
    fillForm();
}

void vxForms::Impl::startDrag(QPoint global)
{
    QWidget &f = form();
    q->releaseMouse();
    QWindow *window = f.window()->windowHandle();
    if (window && window->startSystemMove())
        return;
    // The window system offers no move of its own (no window manager): follow the mouse.
    manualDrag = true;
    dragOffset = global - f.pos();
}

} // namespace controls
