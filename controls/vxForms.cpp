/*
 * Puts a drawn title bar with caption buttons, a system menu and resize grips on a host form whose
 * own border is taken away. The constructor prepares the look; Load then reads the stored
 * settings, switches to run time, lays out the contents and hooks window messages of frame and
 * host. Property setters write to the shared settings, redo what depends on the value and refresh
 * the picture. A mouse press records the button and the drag's start, and the release carries out
 * the caption button's action. Load and the mouse handlers run inside guard, which logs their
 * errors.
 */
#include "HostWindow.h"
#include "vxFormsPrivate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <WindowMessages.h>
#include <new>

namespace controls {

using platform::OLE_COLOR;

vxForms::Impl::Impl(vxForms *frame, QWidget *hostForm)
    : q(frame)
    , host(hostForm)
    , menu(frame, [this](int index) { MnuSyst_Click(index); })
    , painter(*frame)
{
}

// Runs an event's body and turns the exceptions caught here into log entries under the routine's
// name, so that they don't travel on into Qt's event loop. A throw ends the body at that point and
// its remaining steps are skipped.
void vxForms::Impl::guard(const QString &routine, const std::function<void()> &body, bool ignoreHostMissing)
{
    try {
        body();
    } catch (const ControlError &e) {
        // Error 398 is what form() throws when the host is gone; a caller that expects this can
        // have it passed over silently.
        if (!(ignoreHostMissing && e.number == 398))
            LogError(true, QString::number(e.number), e.description, ModuleName, routine);
    } catch (const std::bad_alloc &) {
        // This handler has to stand before the one for std::exception, its base class, which would
        // otherwise take the error and log it as number 5.
        LogError(true, QStringLiteral("7"), QStringLiteral("Out of memory"), ModuleName, routine);
    } catch (const std::exception &e) {
        LogError(true, QStringLiteral("5"), QString::fromLocal8Bit(e.what()), ModuleName, routine);
    }
}

QWidget &vxForms::Impl::form() const
{
    // Throwing here spares the callers a null test, but they should run inside guard, which logs
    // the error.
    if (!host)
        throw ControlError { 398, QStringLiteral("The host form is not available") };
    return *host;
}

vxForms::vxForms(QWidget *host)
    : QWidget(host)
    , d(std::make_unique<Impl>(this, host))
{
    // Without tracking, Qt reports moves only while a button is held, and the caption buttons
    // could not react to a pointer passing over them.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Only a top-level host has a window border and a maximized state to remove; a host embedded
    // in another widget is left as it is.
    if (host->isWindow()) {
        makeBorderless(*host);
        host->setWindowState(host->windowState() & ~Qt::WindowMaximized);
    }
    // Brings the host's resizes and key presses to eventFilter.
    host->installEventFilter(this);
    d->fillForm();
    d->menu.resetCaptions();
    d->SetThemeColor();
    d->background = d->backgroundByStyle();
    d->TitleBarHeightSetup();
    d->BorderStyleSetup();
    d->clearSurface();
}

vxForms::~vxForms()
{
    // The flag falls and the message hooks and grips go while Impl is still whole; the unique_ptr
    // deletes it only after this body.
    d->initialized = false;
    d->subclasser.sc_UnSubclassAll();
    d->grips.destroy();
}

void vxForms::Load(platform::IPropertyBag *stored)
{
    d->guard(QStringLiteral("UserControl_ReadProperties"), [&] {
        QWidget &f = d->form();
        d->settings.read(stored);
        d->menu.resetCaptions();
        d->SetThemeColor();
        // A form without a maximize button starts in the normal state whatever was stored, so a
        // saved 1 doesn't reach the minimizing step below either.
        if (!d->settings.maxButton)
            d->settings.windowState = 0;
        d->captionText = f.windowTitle();
        if (f.isWindow())
            f.setWindowState(Qt::WindowNoState);
        d->runTime = true;
        d->initialized = true;
        d->pressedButton = -1;
        // The title bar's height first: the content is placed below it.
        d->TitleBarHeightSetup();
        d->placeContents();
        // Contents laid out under style 1 count as already shifted, so setStyle moves them only
        // when that style is left.
        d->tallStyleShift = d->settings.style == 1;
        d->background = d->backgroundByStyle();
        d->fillForm();
        // Taken before the form may be minimized below, so that it holds the normal rectangle.
        d->restoreRect = d->formRectTwips();
        d->BorderStyleSetup();
        if (d->settings.windowState == 1)
            d->minimizeForm();

        d->frameWindow = platform::windowHandle(this);
        d->hostWindow = platform::windowHandle(&f);
        if (d->subclasser.sc_Subclass(d->frameWindow, 0, 1, nullptr, true)) {
            d->subclasser.sc_AddMsg(d->frameWindow, platform::WM_MOUSEMOVE, MSG_AFTER);
            d->subclasser.sc_AddMsg(d->frameWindow, platform::WM_MOUSELEAVE, MSG_AFTER);
        }
        if (d->subclasser.sc_Subclass(d->hostWindow, 0, 1, nullptr, true)) {
            for (UINT msg : { platform::WM_SETCURSOR, platform::WM_SYSCOMMAND, platform::WM_MOVE,
                     platform::WM_ACTIVATE, platform::WM_SYSCOLORCHANGE })
                d->subclasser.sc_AddMsg(d->hostWindow, msg, MSG_AFTER);
            // WM_SYSCOMMAND is also in the list above: it is asked for on both sides of the
            // window's own handling.
            d->subclasser.sc_AddMsg(d->hostWindow, platform::WM_SYSCOMMAND, MSG_BEFORE);
        }
        // A host without a "Moveable" property counts as movable.
        d->canMove = f.property("Moveable").isValid() ? f.property("Moveable").toBool() : true;
        if (f.isWindow())
            makeBorderless(f);
        d->clearSurface();
        d->DrawTitleBar();
    });
}

void vxForms::WriteProperties(platform::IPropertyBag *bag) const
{
    d->settings.write(bag);
}

int vxForms::ThemeColor() const
{
    return d->settings.themeColor;
}
void vxForms::setThemeColor(int value)
{
    // Unchanged or out-of-range values are dropped without a redraw; valid ones run from 0 to
    // ThemeCount - 1.
    if (value == d->settings.themeColor || value < 0 || value >= ThemeCount)
        return;
    d->settings.themeColor = value;
    // The colours are derived again before the redraw that uses them.
    d->SetThemeColor();
    d->Refresh(false);
}

int vxForms::Style() const
{
    return d->settings.style;
}
void vxForms::setStyle(int value)
{
    if (value == d->settings.style || value < 0 || value >= StyleCount)
        return;
    d->settings.style = value;
    Refresh(false);
    if (!d->runTime)
        return;
    // Style 1 needs the contents 10 further along. Going from 0 to 1 shifts by 10 and back to 0 by
    // -10, while a change between two other styles moves nothing. The flag keeps a shift from
    // being applied twice.
    if (value == 1 && !d->tallStyleShift) {
        d->shiftContents(10);
        d->tallStyleShift = true;
    } else if (value != 1 && d->tallStyleShift) {
        d->shiftContents(-10);
        d->tallStyleShift = false;
    }
}

int vxForms::BackColorStyle() const
{
    return d->settings.backColorStyle;
}
void vxForms::setBackColorStyle(int value)
{
    d->settings.backColorStyle = value;
    Refresh(false);
}

int vxForms::BorderStyle() const
{
    return d->settings.borderStyle;
}
void vxForms::setBorderStyle(int value)
{
    d->settings.borderStyle = value;
    d->BorderStyleSetup();
    Refresh(false);
}

bool vxForms::CloseButton() const
{
    return d->settings.closeButton;
}
void vxForms::setCloseButton(bool value)
{
    d->settings.closeButton = value;
    d->BorderStyleSetup();
    Refresh(false);
}

bool vxForms::MaxButton() const
{
    return d->settings.maxButton;
}
void vxForms::setMaxButton(bool value)
{
    d->settings.maxButton = value;
    d->BorderStyleSetup();
    Refresh(false);
}

bool vxForms::MinButton() const
{
    return d->settings.minButton;
}
void vxForms::setMinButton(bool value)
{
    d->settings.minButton = value;
    d->BorderStyleSetup();
    Refresh(false);
}

int vxForms::WindowState() const
{
    return d->settings.windowState;
}
void vxForms::setWindowState(int value)
{
    // Out-of-range values go to the nearest limit: 5 becomes 2 and -1 becomes 0. Before run time
    // the state is only stored.
    d->settings.windowState = std::clamp(value, 0, 2);
    if (!d->runTime)
        return;
    d->vxWindowState(true);
    d->BorderStyleSetup();
}

OLE_COLOR vxForms::CustomBackColor() const
{
    return d->settings.customBackColor;
}
void vxForms::setCustomBackColor(OLE_COLOR value)
{
    d->settings.customBackColor = value;
    // The custom colour counts only under background style 2, so under another style a redraw
    // would show no change.
    if (d->settings.backColorStyle == 2)
        Refresh(false);
}

OLE_COLOR vxForms::ColorFrom() const
{
    return d->settings.colorFrom;
}
void vxForms::setColorFrom(OLE_COLOR value)
{
    d->settings.colorFrom = value;
    d->SetThemeColor();
    Refresh(false);
}

OLE_COLOR vxForms::ColorTo() const
{
    return d->settings.colorTo;
}
void vxForms::setColorTo(OLE_COLOR value)
{
    d->settings.colorTo = value;
    d->SetThemeColor();
    Refresh(false);
}

int vxForms::IconSize() const
{
    return d->settings.iconSize;
}
void vxForms::setIconSize(int value)
{
    if (value == d->settings.iconSize || value < 1)
        return;
    d->settings.iconSize = value;
    // The title bar's height is set up first because the contents are placed below it; they are
    // moved only at run time.
    d->TitleBarHeightSetup();
    if (d->runTime)
        d->placeContents();
    Refresh(false);
}

bool vxForms::ChangeAllBackgrounds() const
{
    return d->settings.changeAllBackgrounds;
}
void vxForms::setChangeAllBackgrounds(bool value)
{
    d->settings.changeAllBackgrounds = value;
    Refresh(false);
}

bool vxForms::TitleBarShadow() const
{
    return d->settings.titleBarShadow;
}
void vxForms::setTitleBarShadow(bool value)
{
    d->settings.titleBarShadow = value;
    Refresh(false);
}

void vxForms::setMakerAddress(const QString &address)
{
    d->settings.makerAddress = address;
}

void vxForms::Refresh(bool force)
{
    d->Refresh(force);
}

int vxForms::FormMenuAdd(const QString &caption, bool addSeparator, bool enabled, bool checked, bool visible)
{
    return d->menu.add(caption, addSeparator, enabled, checked, visible);
}

void vxForms::ModifyAddedMenu(int id, const QString &caption, bool enabled, bool checked, bool visible)
{
    d->menu.modifyAdded(id, caption, enabled, checked, visible);
}

void vxForms::FormMenuRemove(int id)
{
    d->menu.removeAdded(id);
}

QVariant vxForms::GetMenuItemValue(int id, int property) const
{
    return d->menu.value(id, property);
}

void vxForms::SetvxFormsMenuCaption(int id, const QString &caption)
{
    // Accepts the ids 0 to 8 except 5 and 7, and ignores an empty caption, so an item can't lose
    // its text here.
    if (caption.isEmpty() || id < 0 || id > 8 || id == 5 || id == 7)
        return;
    d->menu.setCaption(id, caption);
    // Items 3 and 6 share their wording with the minimize and close buttons, whose tooltips are
    // kept in step.
    if (id == 3)
        d->scene().buttons[MinBtn].toolTip = caption;
    if (id == 6)
        d->scene().buttons[CloseBtn].toolTip = caption;
}

void vxForms::SetAlwaysOnTop(bool value)
{
    d->SetAlwaysOnTop(value);
}

int vxForms::TitleHeight() const
{
    return d->titleHeight();
}
std::int32_t vxForms::BarDark() const
{
    return d->barDark;
}
std::int32_t vxForms::BarLight() const
{
    return d->barLight;
}
bool vxForms::IsActive() const
{
    return d->isActive;
}
bool vxForms::Initialized() const
{
    return d->initialized;
}
int vxForms::ResizeMode() const
{
    return d->grips.mode();
}
QRect vxForms::RestoreRect() const
{
    return d->restoreRect;
}

QRect vxForms::captionButtonRect(int index) const
{
    // Brings the button data up to date before it is read. An index outside 0 to 2 or a hidden
    // button gives an empty rectangle; the range test comes first because the index goes into the
    // array.
    d->syncScene();
    if (index < 0 || index > 2 || !d->scene().buttons[index].shown)
        return {};
    const CaptionButton &b = d->scene().buttons[index];
    return QRect(b.left, b.top, b.width, b.height);
}

QMenu *vxForms::SysMnu() const
{
    return d->menu.menu();
}
QAction *vxForms::MnuSyst(int index) const
{
    return d->menu.item(index);
}

void vxForms::paintEvent(QPaintEvent *)
{
    // Moved to a screen of another pixel density: draw everything again at the new density.
    if (d->painter.stale()) {
        d->DrawTitleBarInitial();
        d->repaintOnResize();
    }
    QPainter painter(this);
    d->painter.paint(painter);
}

void vxForms::resizeEvent(QResizeEvent *)
{
    // The first resize may come before anything was drawn, so the initial picture is made here.
    if (!d->painter.hasPicture())
        d->DrawTitleBarInitial();
    d->repaintOnResize();
}

void vxForms::mousePressEvent(QMouseEvent *event)
{
    d->guard(QStringLiteral("UserControl_MouseDown"), [&] {
        const QPoint at = event->position().toPoint();
        d->drag.endKeyboardMove(*this);
        d->form().unsetCursor();
        // This and inTitleBar are kept for mouseDoubleClickEvent, which doesn't look at its own
        // event.
        d->lastMouseButton = buttonCode(event->button());
        d->inTitleBar = at.y() < d->titleHeight();
        d->syncScene();
        d->hotButton = HitTestCaptionBtn(d->scene(), at.x(), at.y());
        if (event->button() == Qt::LeftButton) {
            // Global coordinates, because the frame travels with the form and positions inside it
            // would shift during the drag.
            d->drag.press(event->globalPosition().toPoint(), d->form().pos());
            if (d->hotButton != -1) {
                d->DrawCaptionBtns(ButtonState::Pressed, d->barDark, d->hotButton);
                // Remembered so that the release can tell whether the pointer is still on the same
                // button.
                d->pressedButton = d->hotButton;
            } else if (at.y() < d->titleHeight() && at.x() > 2 && at.x() < d->settings.iconSize + 8) {
                // The icon's area opens the menu: with an icon size of 16, x from 3 to 23 counts.
                // The menu appears at the title bar's lower edge.
                d->popUpMenu(QPoint(3, d->titleHeight()));
            }
        }
        Q_EMIT MouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), at.x(), at.y());
    });
}

void vxForms::mouseMoveEvent(QMouseEvent *event)
{
    d->guard(QStringLiteral("UserControl_MouseMove"), [&] {
        d->frameMove(event->buttons(), event->modifiers(), event->position().toPoint(),
            event->globalPosition().toPoint());
    });
}

void vxForms::mouseReleaseEvent(QMouseEvent *event)
{
    d->guard(QStringLiteral("UserControl_MouseUp"), [&] {
        const QPoint at = event->position().toPoint();
        d->grips.release();
        // The window ends where the pointer was let go, also when the last move did not come.
        if (d->drag.followingMouse())
            d->drag.drag(d->form(), *this, event->globalPosition().toPoint());
        d->drag.release();
        Q_EMIT MouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), at.x(), at.y());
        d->syncScene();
        const int over = HitTestCaptionBtn(d->scene(), at.x(), at.y());
        const int pressed = d->pressedButton;
        // Cleared before the branches, so the early return on closing also leaves no button marked
        // as pressed.
        d->pressedButton = -1;
        if (event->button() == Qt::LeftButton && over != -1) {
            if (pressed != -1 && pressed != over) {
                // A press on one button that ends over another triggers neither; the one under the
                // pointer is only drawn as hot.
                d->drawHot(over, ButtonState::Hot);
            } else if (over == CloseBtn) {
                // Listeners hear of the close before it happens. The return then skips Click and
                // keeps this handler from touching the frame after the form has closed.
                Q_EMIT vxCloseClick();
                d->closeForm();
                return;
            } else if (over == MaxBtn) {
                d->vxWindowState(false);
            } else {
                // The highlight is taken off before the form disappears, so that the button
                // doesn't come back still lit.
                d->DrawCaptionBtns(ButtonState::Normal, d->barDark, MinBtn);
                d->lastHotButton = -1;
                d->minimizeForm();
            }
        } else if (event->button() == Qt::RightButton && at.y() < d->titleHeight()
            && !d->inButtonStrip(at.x())) {
            // A right click opens the menu at the pointer, but not over the strip that holds the
            // buttons.
            d->popUpMenu(at);
        }
        Q_EMIT Click();
    });
}

void vxForms::mouseDoubleClickEvent(QMouseEvent *)
{
    d->guard(QStringLiteral("UserControl_DblClick"), [&] {
        // Qt sends a double click in place of the second press, so button and place come from the
        // first press.
        if (d->settings.maxButton && d->lastMouseButton == LeftButton && d->inTitleBar)
            d->vxWindowState(false);
        Q_EMIT DblClick();
        // Forgotten so that the values of this press can't serve another double click.
        d->lastMouseButton = 0;
    });
}

void vxForms::keyPressEvent(QKeyEvent *event)
{
    if (!d->altF4(event))
        QWidget::keyPressEvent(event);
}

bool vxForms::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->host) {
        if (event->type() == QEvent::Resize)
            d->fillForm();
        else if (event->type() == QEvent::KeyPress)
            return d->altF4(static_cast<QKeyEvent *>(event));
        // False lets the host handle its resize itself as well; for a key press above, altF4's
        // result decides whether the event goes on.
        return false;
    }
    if (d->grips.isGrip(watched))
        return d->gripEvent(static_cast<QWidget *>(watched), event);
    return false;
}

} // namespace controls
