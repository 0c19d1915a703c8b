#pragma once

#include <QPoint>

class QWidget;

namespace controls {

// Moving the host by the title bar. The window system's own move (QWindow::startSystemMove)
// is started once per press; where the window system has none (no window manager, offscreen)
// the window follows the mouse from where the press was. Also the keyboard move of the system
// menu, which holds the mouse until the next press.
class WindowDrag
{
public:
    // A press of the left button: the drag, if one follows, is measured from here.
    void press(QPoint global, QPoint windowPosition);
    // The button is up again, or the window system's move has ended.
    void release();
    // A move with the left button down in the title bar.
    void drag(QWidget &host, QWidget &frame, QPoint global);
    // The window follows the mouse by our hand: nothing else reacts to the move.
    bool followingMouse() const { return m_state == State::Manual; }

    void startKeyboardMove(QWidget &host, QWidget &frame);
    void endKeyboardMove(QWidget &frame);

private:
    enum class State { None, Pressed, System, Manual };
    State m_state = State::None;
    QPoint m_pressGlobal;
    QPoint m_pressWindowPosition;
    bool m_keyboardMove = false;
};

} // namespace controls
