#pragma once

#include <Qt>

class QKeyEvent;

namespace controls {

// Button and shift codes of the mouse and key events the controls raise.
enum MouseButtonCode { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

int buttonCode(Qt::MouseButtons buttons);
// 1 Shift, 2 Ctrl, 4 Alt.
int shiftCode(Qt::KeyboardModifiers modifiers);

// The key's virtual-key code (letters and digits as their upper-case character, 13 Enter,
// 27 Esc, 32 Space, 37 to 40 the arrows, ...); 0 for a key without one.
int virtualKeyCode(const QKeyEvent &event);

} // namespace controls
