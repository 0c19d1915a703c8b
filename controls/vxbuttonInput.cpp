// The button's mouse, keyboard and focus handling, its menu, tooltip and subclassing.

#include "ButtonMenus.h"
#include "InputCodes.h"
#include "vxbuttonPrivate.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <WindowMessages.h>

namespace controls {
namespace {

// Windows virtual-key numbers, compared below with what virtualKeyCode returns; the same numbers
// go out in KeyDown and KeyUp.
constexpr int VK_RETURN = 13;
constexpr int VK_SPACE = 32;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;

} // namespace

// --- mouse -------------------------------------------------------------------------------

bool vxbutton::Impl::isOver(QPointF at) const
{
    // An empty mask means the widget has no shape of its own, so the whole rectangle counts;
    // otherwise a point in a cut-off corner is not over the button.
    const QPoint point = at.toPoint();
    return q->mask().isEmpty() ? q->rect().contains(point) : q->mask().contains(point);
}

void vxbutton::mouseMoveEvent(QMouseEvent *event)
{
    const bool over = d->isOver(event->position());
    // Recorded before the spacePressed return below, because the space bar's release picks the hot
    // or normal look from it.
    d->mouseOver = over;
    if (over) {
        platform::trackMouseLeave(platform::windowHandle(this));
        Q_EMIT MouseEnter();
    }
    if (d->spacePressed)
        return;
    // Qt keeps sending moves here while a mouse button is held, so dragging off the button shows
    // it raised and dragging back shows it pressed again.
    if (d->mousePressed) {
        d->setDrawState(over ? DrawPressed : DrawNormal);
    } else if (over && d->drawState != DrawHot) {
        // Only the change to hot arms a tooltip; later moves over a hot button do not restart it.
        d->setDrawState(DrawHot);
        d->ShowTooltip();
    }
}

void vxbutton::Impl::press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF at)
{
    // Kept before the early return, so that mouseDoubleClickEvent can replay the latest press with
    // its own button, modifiers and position.
    lastButton = button;
    lastModifiers = modifiers;
    lastPosition = at;
    if (button != Qt::LeftButton && !popupShown)
        return;
    hideTooltip();
    hasFocus = true;
    mousePressed = true;
    if (!spacePressed)
        setDrawState(DrawPressed);
    // A button with a menu raises no MouseDown. While popupShown is set the menu is not opened
    // again, so a press that has just closed it does not bring it straight back.
    if (!attachedMenu)
        Q_EMIT q->MouseDown(buttonCode(button), shiftCode(modifiers), float(at.x()), float(at.y()));
    else if (!popupShown)
        ShowPopupMenu();
}

void vxbutton::mousePressEvent(QMouseEvent *event)
{
    // A button in the mouse's hands looks as it always has.
    d->keyboardFocus = false;
    d->press(event->button(), event->modifiers(), event->position());
}

void vxbutton::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    // With a menu attached the release only resets the look: Value stays as it is, and neither
    // Click nor MouseUp is raised.
    if (d->attachedMenu) {
        d->mousePressed = false;
        d->spacePressed = false;
        d->setDrawState(DrawNormal);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        d->mousePressed = false;
        const bool inside = at.x() > 0 && at.y() > 0 && at.x() < width() && at.y() < height();
        if (inside) {
            // Value changes before Click is raised, so a handler already reads the new state: in
            // mode 1 a Value of false is true by the time Click arrives.
            if (d->props.Mode == 1)
                d->props.Value = !d->props.Value;
            else if (d->props.Mode == 2)
                d->selectOption();
        }
        d->setDrawState(DrawNormal);
        d->Redraw();
        if (inside)
            Q_EMIT Click();
    }
    Q_EMIT MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), float(at.x()), float(at.y()));
}

// Qt sends a double click in place of the second press, so the press is replayed here from the
// recorded values. Without a menu the second half of a double click gives MouseDown, DblClick, and
// then whatever its release raises.
void vxbutton::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    d->setDrawState(DrawPressed);
    d->press(d->lastButton, d->lastModifiers, d->lastPosition);
    if (!d->attachedMenu)
        Q_EMIT DblClick();
}

void vxbutton::Impl::mouseLeft()
{
    mouseOver = false;
    if (attachedMenu) {
        // The menu opening takes the mouse away; that leave only marks it as shown.
        if (menuOpen) {
            popupShown = true;
            return;
        }
        // The mouse left with the menu closed, so the next press may open it again.
        popupShown = false;
    }
    hideTooltip();
    // A press held by the space bar outlasts the mouse: the look stays and MouseLeave is not
    // raised.
    if (spacePressed)
        return;
    setDrawState(DrawNormal);
    Q_EMIT q->MouseLeave();
}

// --- keyboard ----------------------------------------------------------------------------

void vxbutton::keyPressEvent(QKeyEvent *event)
{
    const int key = virtualKeyCode(*event);
    const int shift = shiftCode(event->modifiers());
    // Return raises Click at once, on the press, with no pressed look and no change to Value.
    if (key == VK_RETURN) {
        // Held down, the key repeats; the press is one click.
        if (!event->isAutoRepeat())
            Q_EMIT Click();
    } else if (key == VK_SPACE && !(event->modifiers() & Qt::AltModifier)) {
        // Held down, the key repeats; the press is one press.
        if (!event->isAutoRepeat()) {
            // The mouse already holds the button down. spacePressed stays false, so the key's
            // release raises no Click of its own and the click is left to the mouse.
            if (d->mousePressed) {
                d->setDrawState(d->mouseOver ? DrawPressed : DrawNormal);
            } else {
                d->spacePressed = true;
                // Value changes on the key press and Click follows on the release, so a handler
                // still sees the new Value.
                if (d->props.Mode == 1)
                    d->props.Value = !d->props.Value;
                else if (d->props.Mode == 2)
                    d->selectOption();
                d->setDrawState(DrawPressed);
                d->Redraw();
                // While the space bar is down all mouse input comes here. Code that abandons the
                // press, such as the loss of focus, has to release this grab.
                grabMouse();
            }
        }
    } else if (key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN) {
        // Right and Down go forward, Left and Up go back. Qt moves the focus with a Tab reason,
        // which is how focusInEvent of the next button comes to mark it.
        focusNextPrevChild(key == VK_RIGHT || key == VK_DOWN);
    } else if (d->spacePressed) {
        // Another key abandons the press: keyReleaseEvent finds spacePressed false and raises no
        // Click.
        d->spacePressed = false;
        releaseMouse();
        d->setDrawState(d->mouseOver ? DrawHot : DrawNormal);
    }
    Q_EMIT KeyDown(key, shift);
    // Keys without text, such as the arrows, raise KeyDown alone; for the others only the first
    // UTF-16 unit is passed on.
    if (!event->text().isEmpty())
        Q_EMIT KeyPress(event->text().at(0).unicode());
}

void vxbutton::keyReleaseEvent(QKeyEvent *event)
{
    const int key = virtualKeyCode(*event);
    const int shift = shiftCode(event->modifiers());
    // A held key can send release and press pairs; taking such a release as real would click while
    // the bar is still down.
    if (key == VK_SPACE && event->isAutoRepeat())
        return;
    if (key == VK_SPACE) {
        releaseMouse();
        if (d->mousePressed) {
            d->setDrawState(d->mouseOver ? DrawPressed : DrawNormal);
            Q_EMIT KeyUp(key, shift);
            return;
        }
        // Read before the flag is cleared. The look and flags are settled before Click, so a
        // handler finds the button released; KeyUp comes last.
        const bool click = d->spacePressed;
        d->setDrawState(d->mouseOver ? DrawHot : DrawNormal);
        d->spacePressed = false;
        d->mousePressed = false;
        if (click)
            Q_EMIT Click();
    }
    Q_EMIT KeyUp(key, shift);
}

void vxbutton::Impl::SetAccessKey()
{
    // The old shortcut goes first, or the letter of the former caption would still work the
    // button. An id of 0 stands for no shortcut. For the key S the mnemonic is "&S", which is
    // Alt+S on Windows.
    if (accessKeyShortcut != 0)
        q->releaseShortcut(accessKeyShortcut);
    accessKeyShortcut = 0;
    const QChar key = accessKeyOf(props.Caption);
    if (!key.isNull())
        accessKeyShortcut = q->grabShortcut(QKeySequence::mnemonic(QStringLiteral("&") + key));
}

void vxbutton::Impl::AccessKeyPress()
{
    if (!q->isEnabled())
        return;
    // The held space bar gives way to the access key, so its later release does not add a second
    // Click.
    if (spacePressed) {
        spacePressed = false;
        q->releaseMouse();
    }
    if (props.Mode == 1) {
        props.Value = !props.Value;
        if (!props.Value)
            drawState = DrawNormal;
    } else if (props.Mode == 2) {
        selectOption();
    }
    Redraw();
    Q_EMIT q->Click();
}

bool vxbutton::event(QEvent *event)
{
    // Only the id kept by SetAccessKey is taken here; other shortcut events go on to QWidget.
    if (event->type() == QEvent::Shortcut
        && static_cast<QShortcutEvent *>(event)->shortcutId() == d->accessKeyShortcut) {
        d->AccessKeyPress();
        return true;
    }
    return QWidget::event(event);
}

// --- focus and host ----------------------------------------------------------------------

void vxbutton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    d->hasFocus = true;
    d->keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    d->Redraw();
}

void vxbutton::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // Tested before spacePressed is cleared below; in the other order the mouse would stay grabbed
    // by a button that has lost the focus.
    if (d->spacePressed)
        releaseMouse();
    d->hasFocus = false;
    d->keyboardFocus = false;
    d->mousePressed = false;
    d->spacePressed = false;
    // The hot look survives the loss of focus only while the host is active and the mouse is still
    // over the button.
    d->drawState = d->parentActive && d->mouseOver ? DrawHot : DrawNormal;
    d->Redraw();
}

void vxbutton::Impl::hostActivation(bool active)
{
    parentActive = active;
    if (!active) {
        if (spacePressed)
            q->releaseMouse();
        hasFocus = false;
        mousePressed = false;
        spacePressed = false;
    }
    // The window system reports the activation that a press on the button causes after the
    // press itself; that press keeps its look.
    if (!(active && mousePressed))
        drawState = DrawNormal;
    Redraw();
}

void vxbutton::Impl::setupSubclassing()
{
    // A failure abandons the rest of the set-up: the button draws, without the messages.
    try {
        const HWND button = platform::windowHandle(q);
        subclasser.SubclassWindow(button);
        subclasser.AddWindowMsg(button, platform::WM_MOUSELEAVE, WINDOW_MSG_AFTER);
        subclasser.AddWindowMsg(button, platform::WM_THEMECHANGED, WINDOW_MSG_AFTER);
        if (VisualStylesOn())
            subclasser.AddWindowMsg(button, platform::WM_SYSCOLORCHANGE, WINDOW_MSG_AFTER);
        // Activation is reported to the top-level window and not to the button, so that window is
        // subclassed too.
        const HWND host = platform::windowHandle(q->window());
        subclasser.SubclassWindow(host);
        subclasser.AddWindowMsg(host, platform::WM_ACTIVATE, WINDOW_MSG_AFTER);
    } catch (const SubclassError &) {
    }
}

// Messages of the button and of its host both arrive here and are told apart by number alone.
void vxbutton::Subclass_WndProc(bool, bool &, LRESULT &, HWND &, UINT &msg, WPARAM &wParam, LPARAM &)
{
    switch (msg) {
    case platform::WM_MOUSELEAVE:
        d->mouseLeft();
        break;
    case platform::WM_ACTIVATE:
    case platform::WM_NCACTIVATE:
        d->hostActivation(wParam != 0);
        break;
    case platform::WM_SYSCOLORCHANGE:
    case platform::WM_THEMECHANGED:
        d->Redraw();
        break;
    default:
        break;
    }
}

// --- modes, menu, tooltip ----------------------------------------------------------------

void vxbutton::Impl::ClearOptionGroup()
{
    // An option group is the set of mode 2 buttons directly under one parent; buttons in a nested
    // container form a group of their own. Without a parent there is nothing to clear.
    QWidget *container = q->parentWidget();
    if (!container)
        return;
    for (vxbutton *other : container->findChildren<vxbutton *>(Qt::FindDirectChildrenOnly))
        if (other != q && other->Mode() == 2)
            other->setValue(false);
}

void vxbutton::Impl::selectOption()
{
    // The others are cleared first, then this button is set directly in props. Nothing here
    // repaints this button, so callers do it afterwards.
    ClearOptionGroup();
    props.Value = true;
}

void vxbutton::SetPopupMenu(QMenu *menu, int align, int flags, int defaultItem)
{
    // A null menu leaves the present one attached; UnsetPopupMenu is the way to remove it.
    if (!menu)
        return;
    d->attachedMenu = menu;
    d->menuAlign = align;
    d->menuFlags = flags;
    d->popupShown = false;
    // An index outside the menu's actions, such as the default -1, leaves its default action
    // alone.
    if (defaultItem >= 0 && defaultItem < menu->actions().size())
        menu->setDefaultAction(menu->actions().at(defaultItem));
}

void vxbutton::UnsetPopupMenu()
{
    d->attachedMenu = nullptr;
    d->popupShown = false;
}

void vxbutton::Impl::ShowPopupMenu()
{
    const std::optional<PopupPlacement> placement = popupMenuPlacement(menuAlign, q->width(), q->height());
    if (!attachedMenu || !placement)
        return;
    QMenu *menu = attachedMenu;
    // The placement is relative to the button and is mapped to the screen. Its flags are joined
    // with the caller's: 8 with 32 gives 40, right- and bottom-aligned.
    const QPoint at
        = popupMenuTopLeft(q->mapToGlobal(placement->at), placement->flags | menuFlags, menu->sizeHint());
    // exec returns only when the menu closes; the flag lets mouseLeft know that a leave in between
    // is the menu's doing.
    menuOpen = true;
    menu->exec(at);
    menuOpen = false;
    // With the pointer still over the button, popupShown stays set until the mouse leaves, which
    // keeps the next press from reopening the menu.
    if (isOver(q->mapFromGlobal(QCursor::pos()))) {
        popupShown = true;
        return;
    }
    // The menu may have taken the mouse release, so the pressed state is ended here.
    mousePressed = false;
    spacePressed = false;
    mouseOver = false;
    popupShown = false;
    drawState = DrawNormal;
    Redraw();
}

void vxbutton::Impl::ShowTooltip()
{
    if (!q->isEnabled() || popupShown || mousePressed)
        return;
    hideTooltip();
    // The properties are copied each time a tooltip is made, so a change to them shows from the
    // next one on.
    TooltipContent content;
    content.text = props.ToolTip;
    content.title = props.TooltipTitle;
    content.icon = props.TooltipIcon;
    content.balloon = props.TooltipType == 1;
    content.rightToLeft = props.RightToLeft;
    // A colour of 0 means none was chosen and leaves the content's own default.
    if (props.TooltipBackColor != 0)
        content.back = platform::translateColor(props.TooltipBackColor);
    tooltip = std::make_unique<ButtonTooltip>(q, content);
    tooltip->arm();
}

void vxbutton::Impl::hideTooltip()
{
    tooltip.reset();
}

} // namespace controls
