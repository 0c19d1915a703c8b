#pragma once

// The X display a test program may run on (see TestMain.cpp): real pointer and keyboard input
// through xdotool, and requests to the window manager through wmctrl.

#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <optional>

namespace xdesktop {

// The tests run on an X display (SPEAKDESK_TEST_DISPLAY), with or without a window manager.
bool onX();
bool underWindowManager();

// Runs xdotool (or wmctrl) with the arguments; true when it succeeded.
bool xdotool(const QStringList &arguments);
// What xdotool printed, or nothing when it failed (a search that finds nothing fails).
std::optional<QString> xdotoolOutput(const QStringList &arguments);
bool wmctrl(const QStringList &arguments);
// A window's id as the tools take it.
QString windowId(const QWidget &window);
// Returns once the window manager has handled every request sent to it before this call: it
// sets a state on the window and waits until the window carries it, then takes it back.
bool windowManagerRoundTrip(const QWidget &window);
// The window's _NET_WM_STATE atoms, as xprop prints them.
QString windowStates(const QWidget &window);

// Drags with the real pointer as a person would: presses at a global point of window, moves by
// two pixels in two quick steps, then on to from + delta, releases and moves further on.
// Returns how far the window moved, read once the program sees the pointer again (the window
// has stopped following it by then); nothing when a step failed. A window manager takes the
// drag over at the first step and follows the pointer from there.
std::optional<QPoint> dragAndRelease(QWidget &window, QPoint from, QPoint delta);

// After a click on a window's minimize button: true once the window is out of sight and back,
// active, as a person brings it back (under a window manager by asking it to activate the
// window, as a task bar does). On an X display without a window manager nothing can hide the
// window or bring it back: true when it simply stayed as it was.
bool minimizedAndBack(QWidget &window);

// Records the global position of the last mouse move any widget of the program received.
class MoveWatch : public QObject
{
public:
    MoveWatch();
    QPoint lastMove() const { return m_last; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPoint m_last;
};

} // namespace xdesktop
