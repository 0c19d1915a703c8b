/*
 * Drives windows on an X display by running xdotool, wmctrl and xprop as child processes, then
 * polling through the Qt event loop until the program has seen their effect. A tool's success
 * alone proves little, so the drag and minimize helpers wait for a pointer position, a window
 * state or exposure before the next step. The drag depends on MoveWatch, an application-wide event
 * filter whose last position tells how far the program has got with its input.
 */
#include "XDesktop.h"

#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QWindow>
#include <functional>

namespace xdesktop {

namespace {

// True needs a start, an end within 30 seconds and exit code 0. On a timeout output stays
// untouched, but a nonzero exit code still fills it.
bool run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

bool onX()
{
    return !qEnvironmentVariableIsEmpty("SPEAKDESK_TEST_DISPLAY");
}

bool underWindowManager()
{
    return qEnvironmentVariable("SPEAKDESK_TEST_DISPLAY") == QLatin1String("wm");
}

bool xdotool(const QStringList &arguments)
{
    return run(QStringLiteral("xdotool"), arguments);
}

std::optional<QString> xdotoolOutput(const QStringList &arguments)
{
    QByteArray output;
    if (!run(QStringLiteral("xdotool"), arguments, &output))
        return std::nullopt;
    return QString::fromUtf8(output);
}

bool wmctrl(const QStringList &arguments)
{
    return run(QStringLiteral("wmctrl"), arguments);
}

QString windowId(const QWidget &window)
{
    // Base 16 gives the tools a hexadecimal id: 4194311 becomes 0x400007.
    return QStringLiteral("0x%1").arg(window.winId(), 0, 16);
}

QString windowStates(const QWidget &window)
{
    QByteArray output;
    run(QStringLiteral("xprop"), { QStringLiteral("-id"), windowId(window), QStringLiteral("_NET_WM_STATE") },
        &output);
    return QString::fromLatin1(output);
}

bool windowManagerRoundTrip(const QWidget &window)
{
    // Our own requests go out first: the event loop flushes the connection to the X server.
    QCoreApplication::processEvents();
    const QString id = windowId(window);
    const auto marked
        = [&] { return windowStates(window).contains(QLatin1String("_NET_WM_STATE_SKIP_PAGER")); };
    if (!wmctrl({ QStringLiteral("-i"), QStringLiteral("-r"), id, QStringLiteral("-b"),
            QStringLiteral("add,skip_pager") })
        || !QTest::qWaitFor(marked, 10000))
        return false;
    // Waiting for the removal as well keeps a later round trip from taking this call's old mark
    // for its own.
    return wmctrl({ QStringLiteral("-i"), QStringLiteral("-r"), id, QStringLiteral("-b"),
               QStringLiteral("remove,skip_pager") })
        && QTest::qWaitFor([&] { return !marked(); }, 10000);
}

std::optional<QPoint> dragAndRelease(QWidget &window, QPoint from, QPoint delta)
{
    const auto moveTo = [](QPoint p, const QStringList &then = {}) {
        return xdotool(
            QStringList { QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()) }
            + then);
    };
    const auto seen = [&](const MoveWatch &moves, QPoint p) {
        return QTest::qWaitFor([&] { return moves.lastMove() == p; }, 10000);
    };
    const QPoint start = window.pos();
    // Installed before the first move, so that move cannot be missed.
    MoveWatch moves;
    // The frame has seen the first step (and started the drag) before the pointer goes on; a
    // window manager has taken the drag over. One step only: the frame hands the drag to the
    // window manager at its first move, so a second step could already go to the manager.
    if (!moveTo(from, { QStringLiteral("mousedown"), QStringLiteral("1") }) || !moveTo(from + QPoint(2, 2))
        || !seen(moves, from + QPoint(2, 2)) || (underWindowManager() && !windowManagerRoundTrip(window))
        || !moveTo(from + delta, { QStringLiteral("mouseup"), QStringLiteral("1") }))
        return std::nullopt;
    // With from (100, 10) and delta (40, 30) the button is released at (140, 40) and the pointer
    // ends at (190, 70). That position differs from the release point, so seeing it means the move
    // after the release has arrived.
    const QPoint away = from + delta + QPoint(50, 30);
    if (!moveTo(away) || !seen(moves, away))
        return std::nullopt;
    return window.pos() - start;
}

bool minimizedAndBack(QWidget &window)
{
    if (onX() && !underWindowManager())
        return !window.isMinimized() && window.isVisible();
    const auto within
        = [](const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 10000); };
    if (!within([&] { return window.isMinimized(); }))
        return false;
    if (underWindowManager()) {
        // Activation is requested only once the window is no longer exposed, not merely marked
        // minimized.
        if (!within([&] { return !window.windowHandle()->isExposed(); })
            || !xdotool({ QStringLiteral("windowactivate"), windowId(window) }))
            return false;
    } else {
        window.showNormal();
    }
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window) && within([&] { return !window.isMinimized(); });
}

MoveWatch::MoveWatch()
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool MoveWatch::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::MouseMove)
        m_last = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
    // False lets the event go on to its receiver, so watching does not alter the drag.
    return false;
}

} // namespace xdesktop
