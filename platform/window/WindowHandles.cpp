/*
 * Gives widgets integer handles and keeps, per handle, the procedure its messages go to and a
 * one-shot mouse-leave request. A single table, with a map in each direction, holds this along
 * with the last error. windowHandle creates an entry and the widget's destroyed signal removes it;
 * lookups by handle go through record, so a stale handle behaves like an unknown one.
 */
#include "WindowHandles.h"

#include "MessageTranslator.h"
#include "WindowMessages.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace platform {
namespace {

struct WindowRecord
{
    QPointer<QWidget> widget;
    WindowProc proc;
    bool leaveRequested = false;
};

struct WindowTable
{
    QHash<HWND, WindowRecord> byHandle;
    QHash<const QObject *, HWND> byObject;
    // Handles look like the system's: small, even, never reused within a run.
    HWND next = 0x10010;
    int lastError = 0;
};

WindowTable &table()
{
    static WindowTable instance;
    return instance;
}

// The pointer is into the hash, so it must not be kept across an insertion or removal.
WindowRecord *record(HWND hWnd)
{
    auto it = table().byHandle.find(hWnd);
    if (it == table().byHandle.end() || it->widget.isNull())
        return nullptr;
    return &*it;
}

} // namespace

HWND windowHandle(QWidget *widget)
{
    if (!widget)
        return 0;
    WindowTable &t = table();
    if (HWND known = t.byObject.value(widget, 0))
        return known;
    const HWND hWnd = t.next;
    t.next += 4;
    t.byHandle.insert(hWnd, WindowRecord { widget, WindowProc(&defWindowProc), false });
    t.byObject.insert(widget, hWnd);
    // By the time destroyed is emitted only the QObject part is left, so gone serves purely as a
    // key.
    QObject::connect(widget, &QObject::destroyed, [hWnd](QObject *gone) {
        table().byHandle.remove(hWnd);
        table().byObject.remove(gone);
    });
    // Tried again with each new handle, because it does nothing while there is no application
    // object.
    detail::ensureMessageTranslator();
    return hWnd;
}

HWND findWindowHandle(const QObject *object)
{
    return table().byObject.value(object, 0);
}

QWidget *windowFromHandle(HWND hWnd)
{
    WindowRecord *r = record(hWnd);
    return r ? r->widget.data() : nullptr;
}

bool isWindow(HWND hWnd)
{
    return record(hWnd) != nullptr;
}

long long windowProcessId(HWND hWnd)
{
    return isWindow(hWnd) ? QCoreApplication::applicationPid() : 0;
}

WindowProc windowProc(HWND hWnd)
{
    WindowRecord *r = record(hWnd);
    return r ? r->proc : WindowProc();
}

WindowProc setWindowProc(HWND hWnd, WindowProc proc)
{
    WindowRecord *r = record(hWnd);
    if (!r) {
        setLastError(ERROR_INVALID_WINDOW_HANDLE);
        return {};
    }
    // Swap rather than assign: the previous procedure may be the one running right now, and
    // the caller keeps it alive by holding the returned copy.
    WindowProc previous = std::move(r->proc);
    r->proc = std::move(proc);
    return previous;
}

bool trackMouseLeave(HWND hWnd)
{
    WindowRecord *r = record(hWnd);
    if (!r)
        return false;
    // A flag, not a count: repeated requests before the mouse leaves yield one message.
    r->leaveRequested = true;
    return true;
}

bool takeMouseLeaveRequest(HWND hWnd)
{
    WindowRecord *r = record(hWnd);
    if (!r || !r->leaveRequested)
        return false;
    r->leaveRequested = false;
    return true;
}

int lastError()
{
    return table().lastError;
}
void setLastError(int code)
{
    table().lastError = code;
}

} // namespace platform
