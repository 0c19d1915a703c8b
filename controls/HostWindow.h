#pragma once

class QWidget;

namespace controls {

// What the frame does to its top-level host window through the window system.

// Qt's frameless flag on its own (with the window type and the topmost band), so that no
// window manager draws a second title bar: Qt drops the flag when customised title or
// button hints come with it.
void makeBorderless(QWidget &host);
// Into or out of the topmost band without re-creating the native window (which would flicker,
// lose the window's identity and move it).
void setStaysOnTop(QWidget &host, bool value);
// Changes the host's height, also when its size is fixed (the fixed height moves with it).
void setHostHeight(QWidget &host, int height);

} // namespace controls
