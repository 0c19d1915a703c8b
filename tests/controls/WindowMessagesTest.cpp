/*
 * Checks how Qt events become window messages and how messages act on widgets. A test takes a
 * widget's handle, puts a procedure in front of the window's own, then sends Qt events or messages
 * and looks at what arrived on either side. A procedure that calls the original lets the message
 * go on to Qt; one that returns by itself stops it there. Tests that record through listen share
 * one static list, so they clear it between steps.
 */
#include <QMouseEvent>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWidget>
#include <WindowMessages.h>
#include <gtest/gtest.h>
#include <vector>

using namespace platform;

namespace {

struct Seen
{
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// A widget that counts the Qt events its own handlers received.
// A tracked window that counts the mouse moves Qt delivers to it.
class Probe : public QWidget
{
public:
    Probe()
    {
        resize(100, 80);
        // Without tracking, Qt delivers moves only while a button is held, and the count would
        // stay 0.
        setMouseTracking(true);
    }

    int moves = 0;

protected:
    void mouseMoveEvent(QMouseEvent *) override { ++moves; }
};

// Puts a recording procedure in front of the window's own.
std::vector<Seen> &listen(HWND hWnd)
{
    // Static, so the procedure and the returned reference stay valid after this call. There is one
    // list for all windows: listening to a second one empties what the first recorded.
    static std::vector<Seen> seen;
    seen.clear();
    // Must be read before the new procedure goes in, or the lambda would call itself without end.
    WindowProc original = windowProc(hWnd);
    setWindowProc(hWnd, [original](HWND h, UINT msg, WPARAM w, LPARAM l) {
        // The original runs first, so a message is recorded once it has been handled, and any
        // message sent meanwhile to the same window stands before it in the list.
        const LRESULT result = callWindowProc(original, h, msg, w, l);
        seen.push_back({ msg, w, l });
        return result;
    });
    return seen;
}

bool received(const std::vector<Seen> &seen, UINT msg)
{
    return std::any_of(seen.begin(), seen.end(), [msg](const Seen &s) { return s.msg == msg; });
}

} // namespace

TEST(WindowHandles, NameLiveWidgetsOnly)
{
    auto *widget = new QWidget;
    const HWND hWnd = windowHandle(widget);
    EXPECT_NE(hWnd, 0);
    EXPECT_EQ(windowHandle(widget), hWnd);
    EXPECT_TRUE(isWindow(hWnd));
    EXPECT_EQ(windowFromHandle(hWnd), widget);
    delete widget;
    // From here on the handle is stale. It must be recognised as such without touching the deleted
    // widget: setting a procedure fails with an error code, and sending a message just gives 0.
    EXPECT_FALSE(isWindow(hWnd));
    EXPECT_FALSE(setWindowProc(hWnd, &defWindowProc));
    EXPECT_EQ(lastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(sendMessage(hWnd, WM_MOVE, 0, 0), 0);
}

TEST(WindowMessages, MouseMoveReachesProcedureThenQt)
{
    Probe widget;
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const HWND hWnd = windowHandle(&widget);
    auto &seen = listen(hWnd);
    QTest::mouseMove(&widget, QPoint(30, 40));
    ASSERT_TRUE(received(seen, WM_MOUSEMOVE));
    const auto move
        = std::find_if(seen.begin(), seen.end(), [](const Seen &s) { return s.msg == WM_MOUSEMOVE; });
    // The position is packed into lParam, x in the low word and y in the high one: 40 * 65536 + 30
    // = 2621470.
    EXPECT_EQ(loWord(move->lParam), 30);
    EXPECT_EQ(hiWord(move->lParam), 40);
    EXPECT_TRUE(received(seen, WM_SETCURSOR));
    EXPECT_EQ(widget.moves, 1);
}

TEST(WindowMessages, HandledMessageNeverReachesQt)
{
    Probe widget;
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const HWND hWnd = windowHandle(&widget);
    WindowProc original = windowProc(hWnd);
    setWindowProc(hWnd, [original](HWND h, UINT msg, WPARAM w, LPARAM l) {
        // Returning 0 without calling the original is what keeps the move from Qt.
        return msg == WM_MOUSEMOVE ? 0 : callWindowProc(original, h, msg, w, l);
    });
    QTest::mouseMove(&widget, QPoint(10, 10));
    EXPECT_EQ(widget.moves, 0);
}

TEST(WindowMessages, MouseLeaveOnlyAfterRequest)
{
    QWidget widget;
    widget.resize(100, 80);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const HWND hWnd = windowHandle(&widget);
    auto &seen = listen(hWnd);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &leave);
    EXPECT_FALSE(received(seen, WM_MOUSELEAVE));
    // One request pays for one leave message. The first leave after it is reported and uses it up,
    // so the next one is silent again.
    trackMouseLeave(hWnd);
    QCoreApplication::sendEvent(&widget, &leave);
    EXPECT_TRUE(received(seen, WM_MOUSELEAVE));
    seen.clear();
    QCoreApplication::sendEvent(&widget, &leave);
    EXPECT_FALSE(received(seen, WM_MOUSELEAVE));
}

TEST(WindowMessages, ActivationMoveAndColours)
{
    QWidget widget;
    widget.resize(100, 80);
    const HWND hWnd = windowHandle(&widget);
    // Listening has to start before show(), or the activation could pass unrecorded.
    auto &seen = listen(hWnd);
    widget.show();
    widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    const auto activate
        = std::find_if(seen.begin(), seen.end(), [](const Seen &s) { return s.msg == WM_ACTIVATE; });
    ASSERT_NE(activate, seen.end());
    EXPECT_EQ(activate->wParam, WA_ACTIVE);
    EXPECT_TRUE(received(seen, WM_NCACTIVATE));

    seen.clear();
    // The offset makes it a real move; Qt sends no move event for a window put where it already
    // is.
    widget.move(widget.pos() + QPoint(7, 5));
    EXPECT_TRUE(received(seen, WM_MOVE));

    seen.clear();
    QEvent paletteChange(QEvent::ApplicationPaletteChange);
    QCoreApplication::sendEvent(&widget, &paletteChange);
    EXPECT_TRUE(received(seen, WM_SYSCOLORCHANGE));

    seen.clear();
    QEvent themeChange(QEvent::ThemeChange);
    QCoreApplication::sendEvent(&widget, &themeChange);
    EXPECT_TRUE(received(seen, WM_THEMECHANGED));
}

TEST(WindowMessages, WindowSystemCloseIsTheSystemCommand)
{
    QWidget widget;
    widget.show();
    const HWND hWnd = windowHandle(&widget);
    std::vector<WPARAM> commands;
    WindowProc original = windowProc(hWnd);
    // Refuse the first close request, let the second through.
    setWindowProc(hWnd, [original, &commands](HWND h, UINT msg, WPARAM w, LPARAM l) {
        if (msg != WM_SYSCOMMAND)
            return callWindowProc(original, h, msg, w, l);
        commands.push_back(w);
        // The command is pushed before the test, so size 1 means the first request: it gets 0 and
        // goes no further, while the second reaches the original.
        return commands.size() == 1 ? 0 : callWindowProc(original, h, msg, w, l);
    });
    // What the window system sends when the user closes the window.
    auto closeRequest = [&widget] {
        QCloseEvent close;
        // The spontaneous flag is how Qt tells a close from the window system from one made by the
        // program.
        QSpontaneKeyEvent::setSpontaneous(&close);
        // notify() is called directly because sendEvent() would clear the spontaneous flag.
        QCoreApplication::instance()->notify(&widget, &close);
        return close.isAccepted();
    };
    EXPECT_FALSE(closeRequest());
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], SC_CLOSE);
    EXPECT_TRUE(closeRequest());
    EXPECT_EQ(commands.size(), 2u);

    // The program's own close() is no system command.
    widget.close();
    EXPECT_EQ(commands.size(), 2u);
}

TEST(WindowMessages, SystemCloseCommandClosesWindow)
{
    QWidget widget;
    widget.show();
    // No procedure stands in front here, so the window's own handling of the command does the
    // closing.
    sendMessage(windowHandle(&widget), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(widget.isVisible());
}
