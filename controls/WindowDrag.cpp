#include "WindowDrag.h"

#include <QCursor>
#include <QWidget>
#include <QWindow>
#include <Twips.h>

namespace controls {

void WindowDrag::press(QPoint global, QPoint windowPosition)
{
    m_state = State::Pressed;
    m_pressGlobal = global;
    m_pressWindowPosition = windowPosition;
}

void WindowDrag::release()
{
    m_state = State::None;
}

void WindowDrag::drag(QWidget &host, QWidget &frame, QPoint global)
{
    switch (m_state) {
    case State::None:
        // Pressed before the frame saw it (another control): the drag starts here.
        press(global, host.pos());
        [[fallthrough]];
    case State::Pressed: {
        frame.releaseMouse();
        // A second request while the window manager moves the window would start another move
        // after the button is up, and the window would follow the pointer until the next click.
        QWindow *window = host.window()->windowHandle();
        if (window && window->startSystemMove()) {
            m_state = State::System;
            return;
        }
        m_state = State::Manual;
        [[fallthrough]];
    }
    case State::Manual:
        host.move(m_pressWindowPosition + (global - m_pressGlobal));
        return;
    case State::System:
        return;
    }
}

void WindowDrag::startKeyboardMove(QWidget &host, QWidget &frame)
{
    frame.grabMouse();
    QCursor::setPos(host.mapToGlobal(QPoint(host.width() / 2, platform::pixelsFromTwips(240))));
    host.setCursor(Qt::SizeAllCursor);
    m_keyboardMove = true;
}

void WindowDrag::endKeyboardMove(QWidget &frame)
{
    if (!m_keyboardMove)
        return;
    m_keyboardMove = false;
    frame.releaseMouse();
}

} // namespace controls
