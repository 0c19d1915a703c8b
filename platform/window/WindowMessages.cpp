/*
 * Turns Qt events of widgets that have a handle into window messages, and gives an event back to
 * Qt when its message reaches the default procedure. An application-wide event filter calls
 * dispatch, which pushes the event on a stack and sends the message; defWindowProc finds it on top
 * and hands it to Qt through notify. That runs the filter again, so a second stack marks events
 * already on their way to Qt. A replaced procedure must therefore pass the message on for Qt to
 * see the event.
 */
#include "WindowMessages.h"

#include "MessageTranslator.h"

#include <QApplication>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace platform {
namespace {

// A Qt event being sent as a message: the window's default procedure hands it back to Qt.
struct PendingEvent
{
    HWND hWnd;
    UINT msg;
    QObject *receiver;
    QEvent *event;
    bool delivered;
};

// A stack, because Qt's handling of one event can cause another dispatch before the first returns;
// only the top entry is current.
std::vector<PendingEvent> &pendingEvents()
{
    static std::vector<PendingEvent> stack;
    return stack;
}

std::vector<const QEvent *> &eventsPassedToQt()
{
    static std::vector<const QEvent *> stack;
    return stack;
}

// Compares addresses: the very same event object comes back through the filter, and without this
// check it would be dispatched again without end.
bool isPassedToQt(const QEvent *event)
{
    const auto &passing = eventsPassedToQt();
    return std::find(passing.begin(), passing.end(), event) != passing.end();
}

void passToQt(QObject *receiver, QEvent *event)
{
    // notify() keeps the event's spontaneous flag, so Qt treats it as it would have.
    eventsPassedToQt().push_back(event);
    QCoreApplication::instance()->notify(receiver, event);
    eventsPassedToQt().pop_back();
}

// Held buttons and modifiers as MK_ bits; for example, the left button with Shift gives 0x1 | 0x4
// = 5.
WPARAM mouseKeys(const QMouseEvent *event)
{
    WPARAM keys = 0;
    if (event->buttons() & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (event->buttons() & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

// Sends the message made from a Qt event; the event itself is handled by Qt inside the
// window's default procedure, or swallowed when a subclass marks the message handled.
// Returns whether Qt got the event.
bool dispatch(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, QObject *receiver, QEvent *event)
{
    pendingEvents().push_back({ hWnd, msg, receiver, event, false });
    sendMessage(hWnd, msg, wParam, lParam);
    const bool delivered = pendingEvents().back().delivered;
    pendingEvents().pop_back();
    return delivered;
}

HWND nearestWindowWithHandle(const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget())
        if (HWND hWnd = findWindowHandle(widget))
            return hWnd;
    return 0;
}

// Must list each type that the switches in eventFilter handle; one missing here never reaches
// them.
bool isTranslated(QEvent::Type type)
{
    switch (type) {
    case QEvent::Enter:
    case QEvent::MouseMove:
    case QEvent::Leave:
    case QEvent::Move:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationPaletteChange:
    case QEvent::ThemeChange:
    case QEvent::StyleChange:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

class MessageTranslator : public QObject
{
public:
    // Returning true keeps Qt from delivering the event a second time, since dispatch has already
    // delivered it or a procedure withheld it; false leaves it to Qt's normal delivery.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Every event of the application passes here: leave the others at once.
        if (!isTranslated(event->type()) || !object->isWidgetType() || isPassedToQt(event))
            return false;
        auto *widget = static_cast<QWidget *>(object);
        const HWND hWnd = findWindowHandle(widget);
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
            setCursorMessage(widget);
            if (event->type() == QEvent::MouseMove && hWnd) {
                auto *mouse = static_cast<QMouseEvent *>(event);
                const QPoint at = mouse->position().toPoint();
                dispatch(hWnd, WM_MOUSEMOVE, mouseKeys(mouse), makeLParam(at.x(), at.y()), object, event);
                // Qt has propagated it already, if at all.
                event->setAccepted(true);
                return true;
            }
            return false;
        case QEvent::Leave:
            // Taking the request clears it, so one trackMouseLeave call yields at most one
            // message; a leave nobody asked for goes straight to Qt.
            if (hWnd && takeMouseLeaveRequest(hWnd)) {
                dispatch(hWnd, WM_MOUSELEAVE, 0, 0, object, event);
                return true;
            }
            return false;
        default:
            break;
        }
        // The remaining events are translated for top-level widgets only; a child's go to Qt
        // untouched.
        if (!hWnd || !widget->isWindow())
            return false;
        switch (event->type()) {
        case QEvent::Move: {
            const QPoint at = static_cast<QMoveEvent *>(event)->pos();
            dispatch(hWnd, WM_MOVE, 0, makeLParam(at.x(), at.y()), object, event);
            return true;
        }
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate: {
            const bool active = event->type() == QEvent::WindowActivate;
            // Sent without a pending event of its own, so the default procedure answers 0 and the
            // Qt event travels with WM_ACTIVATE alone.
            sendMessage(hWnd, WM_NCACTIVATE, active ? 1 : 0, 0);
            const WPARAM how = !active                            ? WA_INACTIVE
                : QGuiApplication::mouseButtons() != Qt::NoButton ? WA_CLICKACTIVE
                                                                  : WA_ACTIVE;
            dispatch(hWnd, WM_ACTIVATE, how, 0, object, event);
            return true;
        }
        case QEvent::ApplicationPaletteChange:
            dispatch(hWnd, WM_SYSCOLORCHANGE, 0, 0, object, event);
            return true;
        case QEvent::ThemeChange:
        case QEvent::StyleChange:
            dispatch(hWnd, WM_THEMECHANGED, 0, 0, object, event);
            return true;
        case QEvent::Close:
            // Only the window system's close request is the system command; a program's own
            // close() is not.
            if (!event->spontaneous())
                return false;
            // A close that the window's procedures kept from Qt is refused.
            if (!dispatch(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0, object, event))
                event->ignore();
            return true;
        default:
            return false;
        }
    }

private:
    static void setCursorMessage(const QWidget *under)
    {
        // wParam names this first window, and still does when defWindowProc forwards the message
        // to an ancestor.
        if (HWND hWnd = nearestWindowWithHandle(under))
            sendMessage(hWnd, WM_SETCURSOR, hWnd, makeLParam(1, WM_MOUSEMOVE));
    }
};

} // namespace

namespace detail {
void ensureMessageTranslator()
{
    static MessageTranslator *translator = nullptr;
    // Without an application there is nothing to filter, and the pointer stays null so that a
    // later call can still install the filter.
    if (translator || !QCoreApplication::instance())
        return;
    translator = new MessageTranslator;
    translator->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(translator);
}
} // namespace detail

LRESULT callWindowProc(const WindowProc &proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hWnd, msg, wParam, lParam) : 0;
}

LRESULT sendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A copy: the procedure may replace itself while it runs.
    const WindowProc proc = windowProc(hWnd);
    return callWindowProc(proc, hWnd, msg, wParam, lParam);
}

LRESULT defWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto &pending = pendingEvents();
    if (!pending.empty() && pending.back().hWnd == hWnd && pending.back().msg == msg
        && !pending.back().delivered) {
        // Set before the call, so that a procedure calling the default twice, or Qt code sending
        // the message again, does not deliver the event again.
        pending.back().delivered = true;
        passToQt(pending.back().receiver, pending.back().event);
        return 0;
    }
    QWidget *widget = windowFromHandle(hWnd);
    if (!widget)
        return 0;
    switch (msg) {
    case WM_SYSCOMMAND:
        // The low four bits are ignored: 0xF063 & 0xFFF0 is 0xF060, which is SC_CLOSE.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            widget->close();
        return 0;
    case WM_SETCURSOR:
        // The search starts at the parent, since starting at the widget itself would send the
        // message back to it forever.
        if (HWND parent = nearestWindowWithHandle(widget->parentWidget()))
            return sendMessage(parent, msg, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}

} // namespace platform
