/*
 * Carries out the system menu's commands, switches the host between its window states, fits the
 * content under the title bar and answers window messages for frame and host. The menu and the
 * messages both lead to the same routines: vxWindowState records the state, sets the geometry,
 * then refits the frame, repaints it and places the grips. restoreRect holds the normal rectangle
 * in twips and must not be overwritten while the host is maximized, since restoring reads it back.
 */
#include "HostWindow.h"
#include "vxFormsPrivate.h"

#include <Desktop.h>
#include <MessageBox.h>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <Twips.h>
#include <WindowMessages.h>

namespace controls {

void vxForms::Impl::CaptionBtnSetup()
{
    guard(QStringLiteral("CaptionBtnSetup"), [this] {
        syncScene();
        menu.applyCaptions(settings.minButton, settings.maxButton);
        // Tooltips are cut from the menu texts, three characters for minimize and two for close,
        // so rewording those items changes the tips. The maximize tip depends on the window state
        // and is made in drawHot.
        scene().buttons[MinBtn].toolTip = menu.item(3)->text().left(3);
        scene().buttons[CloseBtn].toolTip = menu.caption(6).left(2);
    });
}

void vxForms::Impl::BorderStyleSetup()
{
    guard(QStringLiteral("BorderStyleSetup"), [this] {
        // In the normal state item 0 is left as it is.
        if (maximized())
            menu.item(0)->setEnabled(settings.maxButton);
        menu.item(6)->setEnabled(settings.closeButton);
        CaptionBtnSetup();
        DrawTitleBarInitial();
        if (runTime) {
            clearSurface();
            DrawTitleBar();
        }
    });
}

void vxForms::Impl::MnuSyst_Click(int index)
{
    guard(QStringLiteral("MnuSyst_Click"), [&] {
        switch (index) {
        case 0:
        case 4:
            // Items 0 and 4 share one toggle: state 0 becomes 2 and state 2 becomes 0.
            vxWindowState(false);
            break;
        case 1:
            StartKeyboardMove();
            break;
        case 2:
            // The check mark holds the present setting, so the command asks for its opposite.
            q->SetAlwaysOnTop(!menu.item(2)->isChecked());
            break;
        case 3:
            // Drawn back to normal first, otherwise the button would still look hot when the
            // window returns.
            if (lastHotButton >= 0)
                DrawCaptionBtns(ButtonState::Normal, barDark, lastHotButton);
            lastHotButton = -1;
            minimizeForm();
            break;
        case 6:
            closeForm();
            break;
        case 8:
            platform::messageBox({ q, QMessageBox::Information, QStringLiteral("提示"),
                QStringLiteral("Morlenta：") + settings.makerAddress });
            break;
        default:
            // Remaining indexes are reported to the host with their text; an index without an item
            // is ignored.
            if (QAction *action = menu.item(index))
                Q_EMIT q->MenuItemSelected(index, action->text());
            break;
        }
    });
}

void vxForms::Impl::popUpMenu(QPoint at)
{
    menu.popUp(q->mapToGlobal(at));
}

void vxForms::Impl::closeForm()
{
    // Cleared before closing, so that an activation message arriving meanwhile no longer recolours
    // and repaints the frame.
    initialized = false;
    form().close();
}

void vxForms::Impl::minimizeForm()
{
    QWidget &f = form();
    // Without a window manager the window would stay in sight while Qt took it for minimized.
    if (platform::windowSystemCanMinimize())
        f.showMinimized();
}

QRect vxForms::Impl::formRectTwips() const
{
    // Reads the host directly, so callers must know that it still exists.
    const QRect g = host->geometry();
    return QRect(platform::twipsFromPixels(g.x()), platform::twipsFromPixels(g.y()),
        platform::twipsFromPixels(g.width()), platform::twipsFromPixels(g.height()));
}

void vxForms::Impl::fillForm()
{
    if (host)
        q->setGeometry(0, 0, host->width(), host->height());
}

// With apply true the stored state is put into force; with false, normal and maximized are
// swapped. State 2 with apply false therefore goes to 0 and takes its geometry from restoreRect.
// State 1 minimizes in either case and returns with the geometry untouched.
void vxForms::Impl::vxWindowState(bool apply)
{
    guard(QStringLiteral("vxWindowState"), [&] {
        QWidget &f = form();
        if (settings.windowState == 1) {
            lastHotButton = -1;
            minimizeForm();
            return;
        }
        const bool toMaximized = apply ? settings.windowState == 2 : settings.windowState == 0;
        if (toMaximized) {
            // Set before the geometry changes: the code that saves restoreRect checks the state,
            // and would otherwise store the maximized rectangle as the normal one.
            settings.windowState = 2;
            menu.setMaximizedItems(true);
            MaximizeToWorkArea();
        } else {
            settings.windowState = 0;
            menu.setMaximizedItems(false);
            const QRect r = platform::rectFromTwips(
                restoreRect.x(), restoreRect.y(), restoreRect.width(), restoreRect.height());
            if (f.isWindow() && f.property("StartUpPosition").toInt() == 2) {
                // Only the size is taken from restoreRect here. On a 1920 by 1080 screen at 0,0
                // the centre is 959,539, so an 800 by 600 host lands at 559,239.
                const QRect screen = platform::screenRect(&f);
                f.setGeometry(QRect(QPoint(), r.size())
                                  .translated(screen.center() - QPoint(r.width() / 2, r.height() / 2)));
            } else {
                f.setGeometry(r);
            }
        }
        // The frame is refitted before drawing because the scene takes its width and height from
        // it.
        fillForm();
        // The maximize button's glyph follows the state.
        clearSurface();
        DrawTitleBar();
        placeGrips();
    });
}

void vxForms::Impl::MaximizeToWorkArea()
{
    guard(QStringLiteral("MaximizeToWorkArea"), [this] {
        QWidget &f = form();
        // A host already maximized by the window system keeps the geometry it was given.
        if (!(f.windowState() & Qt::WindowMaximized))
            f.setGeometry(platform::desktopWorkArea(&f));
        placeGrips();
        f.update();
    });
}

void vxForms::Impl::SetAlwaysOnTop(bool value)
{
    guard(QStringLiteral("SetAlwaysOnTop"), [&] {
        QWidget &f = form();
        // For a host that is not a top-level window only the menu mark changes.
        if (f.isWindow())
            setStaysOnTop(f, value);
        menu.setAlwaysOnTopMark(value);
    });
}

void vxForms::Impl::StartKeyboardMove()
{
    guard(QStringLiteral("StartKeyboardMove"), [this] { drag.startKeyboardMove(form(), *q); });
}

// Lists direct children only; controls inside a container move along with it. Separate windows and
// the system menu are not content.
QList<QWidget *> vxForms::Impl::contents() const
{
    QList<QWidget *> list;
    for (QObject *child : q->children())
        if (auto *w = qobject_cast<QWidget *>(child);
            w && !w->isWindow() && w != static_cast<QWidget *>(menu.menu()))
            list.append(w);
    return list;
}

int vxForms::Impl::ContentOffset(int line) const
{
    const QList<QWidget *> list = contents();
    int top = list.first()->y();
    for (QWidget *w : list)
        top = std::min(top, w->y());
    return line - top;
}

void vxForms::Impl::shiftContents(int offset)
{
    if (offset == 0 || contents().isEmpty())
        return;
    QWidget &f = form();
    // The host grows by the distance the controls move, which keeps the space below them. A
    // maximized host cannot grow now, so the change goes into restoreRect and takes effect on
    // restoring.
    if (maximized())
        restoreRect.setHeight(restoreRect.height() + platform::twipsFromPixels(offset));
    else
        setHostHeight(f, f.height() + offset);
    for (QWidget *w : contents())
        w->move(w->x(), w->y() + offset);
}

void vxForms::Impl::placeContents()
{
    guard(QStringLiteral("ContentOffset"), [this] {
        // Content starts 20 pixels below the title bar: a height of 30 puts the topmost control at
        // 50.
        if (!contents().isEmpty())
            shiftContents(ContentOffset(titleHeight() + 20));
    });
}

void vxForms::Impl::subclassFailure(const QString &routine, const QString &description)
{
    LogError(true, QStringLiteral("5"), description, ModuleName, routine);
}

void vxForms::Impl::SubclassCallback(
    int, bool before, bool &handled, LRESULT &, HWND hWnd, UINT msg, WPARAM wParam, LPARAM, std::int32_t &)
{
    // Ordinary handling waits until the message has been processed; the earlier pass only refuses
    // a close. The mask drops the low four bits of the command, which the system uses itself.
    if (!before)
        FrameWindowMessage(hWnd, msg, wParam);
    else if (msg == platform::WM_SYSCOMMAND && (wParam & 0xFFF0) == platform::SC_CLOSE
        && !settings.closeButton)
        // Without a close button the window system's close is refused, not merely ignored.
        handled = true;
}

void vxForms::Impl::FrameWindowMessage(HWND hWnd, UINT msg, WPARAM wParam)
{
    guard(QStringLiteral("FrameWindowMessage"), [&] {
        if (hWnd == frameWindow) {
            // Leave tracking ends with each leave message, so it is asked for once per visit and
            // again on the next entry.
            if (msg == platform::WM_MOUSEMOVE && !tracking) {
                tracking = true;
                platform::trackMouseLeave(frameWindow);
            } else if (msg == platform::WM_MOUSELEAVE) {
                tracking = false;
                clearSurface();
                DrawTitleBar();
            }
            return;
        }
        switch (msg) {
        case platform::WM_MOVE:
            // Puts a stored maximized state into force on a move that comes before the grips
            // exist; afterwards moves are ignored here.
            if (maximized() && !grips.created() && settings.maxButton) {
                menu.setMaximizedItems(true);
                MaximizeToWorkArea();
                fillForm();
            }
            break;
        case platform::WM_ACTIVATE:
            if (initialized) {
                // The active state feeds the bar colours and these may feed the background, so the
                // three steps must keep this order.
                isActive = wParam != platform::WA_INACTIVE;
                SetThemeColor();
                Refresh(false);
            }
            break;
        case platform::WM_SYSCOLORCHANGE:
            SetThemeColor();
            // Forced, so the controls are recoloured even when changeAllBackgrounds is off.
            Refresh(true);
            break;
        case platform::WM_SETCURSOR:
            // This message comes as the pointer moves over the window, which makes it a regular
            // chance to refit the frame and save the normal rectangle.
            fillForm();
            if (settings.windowState == 0)
                restoreRect = formRectTwips();
            break;
        case platform::WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == platform::SC_CLOSE && settings.closeButton)
                closeForm();
            break;
        default:
            break;
        }
    });
}

bool vxForms::Impl::altF4(const QKeyEvent *key)
{
    if (key->key() != Qt::Key_F4 || !(key->modifiers() & Qt::AltModifier))
        return false;
    if (settings.closeButton)
        closeForm();
    // Alt+F4 is reported as recognised even when there is no close button and nothing was closed.
    return true;
}

} // namespace controls
