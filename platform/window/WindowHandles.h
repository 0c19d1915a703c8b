#pragma once

#include "WindowTypes.h"

#include <functional>

class QObject;
class QWidget;

namespace platform {

// A window procedure: the code a window's messages are sent to.
using WindowProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// The handle naming a live widget, given on first request; it dies with the widget.
HWND windowHandle(QWidget *widget);
// The handle of an object that already has one, else 0.
HWND findWindowHandle(const QObject *object);
QWidget *windowFromHandle(HWND hWnd);
bool isWindow(HWND hWnd);
// Process that owns the window, 0 for a handle that names no window.
long long windowProcessId(HWND hWnd);

// The window's procedure, the default one until replaced; empty when hWnd is not a window.
WindowProc windowProc(HWND hWnd);
// Replaces the window's procedure and returns the previous one; empty (with the last error
// set) when hWnd is not a window.
WindowProc setWindowProc(HWND hWnd, WindowProc proc);

// Mouse-leave request: the next time the mouse leaves the window it receives WM_MOUSELEAVE.
bool trackMouseLeave(HWND hWnd);
// Takes back a pending mouse-leave request; false when none was pending.
bool takeMouseLeaveRequest(HWND hWnd);

int lastError();
void setLastError(int code);

} // namespace platform
