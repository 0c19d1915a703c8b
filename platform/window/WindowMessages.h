#pragma once

#include "WindowHandles.h"

namespace platform {

// Calls a window procedure; an empty one gives 0.
LRESULT callWindowProc(const WindowProc &proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Sends a message through the window's current procedure; 0 when hWnd is not a window.
LRESULT sendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// What a window does with a message nobody else handles. For a message made from a Qt
// event this is Qt's own handling of that event; WM_SYSCOMMAND SC_CLOSE closes the window;
// WM_SETCURSOR goes on to the parent window.
LRESULT defWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace platform
