/*
 * Answers the pointer for the frame: it highlights the caption buttons, drags the host by its
 * title bar and resizes it through grip widgets placed on the host. Grip moves are mapped to frame
 * coordinates and handed to frameMove, so one routine decides between following a drag, hovering,
 * resizing and starting a move. It shares hotButton, lastHotButton and pressedButton with the
 * painting code, and records restoreRect only while the host is not maximized.
 */
#include "vxFormsPrivate.h"

#include <QMouseEvent>

namespace controls {

void vxForms::Impl::createGrips()
{
    // frameMove calls this on every move, so it does nothing once the grips exist or after the
    // host is gone.
    if (grips.created() || !host)
        return;
    grips.create(*host, q);
    placeGrips();
}

void vxForms::Impl::placeGrips()
{
    if (host)
        grips.place(*host, titleHeight(), platform::toQColor(barDark));
}

bool vxForms::Impl::gripEvent(QWidget *grip, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (grips.mode() > 0 && (mouse->buttons() & Qt::LeftButton)) {
            // The grips are the frame's siblings on the host.
            const QPoint at = q->mapFrom(host, grip->mapTo(host, mouse->position().toPoint()));
            frameMove(mouse->buttons(), mouse->modifiers(), at, mouse->globalPosition().toPoint());
        } else if (mouse->buttons() == Qt::NoButton) {
            const bool resizable = settings.borderStyle == 1 && !maximized();
            grips.setPointer(*grip,
                grips.pointerAt(
                    *grip, mouse->position().toPoint(), host->height(), titleHeight(), resizable));
        }
        return true;
    }
    case QEvent::MouseButtonPress:
        if (!maximized())
            grips.press(*grip);
        return true;
    case QEvent::MouseButtonRelease:
        grips.release();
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
    // A move without the left button ends the drag, even if no release was seen.
    if (!(buttons & Qt::LeftButton))
        drag.release();
    if (drag.followingMouse()) {
        drag.drag(form(), *q, global);
        return;
    }
    inTitleBar = at.y() < titleHeight();
    // The hit test reads button positions from the scene, so these must match the present size and
    // settings first.
    syncScene();
    const TitleBarScene &s = scene();
    hotButton = HitTestCaptionBtn(s, at.x(), at.y());
    if (hotButton != -1) {
        q->setToolTip(s.buttons[hotButton].toolTip);
        if (hotButton != lastHotButton) {
            if (lastHotButton != -1)
                DrawCaptionBtns(ButtonState::Normal, barDark, lastHotButton);
            // While one button is held, another one under the pointer is not highlighted: with
            // button 0 pressed, moving onto button 1 draws nothing.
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
        grips.resetPointers();
        return;
    }
    // A held grip goes before a title-bar drag, and the frame is then refitted to the host's new
    // size.
    if (grips.mode() > 0) {
        grips.resizeTo(form(), at, titleHeight());
        fillForm();
    } else if (pressedButton == -1 && inTitleBar && canMove && !inButtonStrip(at.x())) {
        drag.drag(form(), *q, global);
    }
    restoreRect = formRectTwips();
}

void vxForms::Impl::drawHot(int index, ButtonState state)
{
    DrawCaptionBtns(state, barDark, index);
    CaptionButton &button = scene().buttons[index];
    if (index == MaxBtn && state == ButtonState::Hot)
        button.toolTip = maximized() ? QStringLiteral("向下") + menu.item(0)->text().left(2)
                                     : menu.item(4)->text().left(3);
    q->setToolTip(button.toolTip);
}

bool vxForms::Impl::inButtonStrip(int x) const
{
    // A negative leftmostButton means there is no strip, so the whole title bar can drag.
    const TitleBarScene &s = painter.scene();
    return s.leftmostButton >= 0 && x >= s.buttons[s.leftmostButton].left;
}

} // namespace controls
