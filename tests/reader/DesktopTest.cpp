// The reader window as a person meets it on a desktop: offscreen, and on X with and without a
// window manager (the same tests, run three times by ctest).
#include "ReaderWindow.h"

#include <QGroupBox>
#include <QWindow>
#include <TitleBar.h>
#include <XDesktop.h>
#include <XPCombo.h>
#include <vxForms.h>

namespace {

class ReaderDesktop : public ReaderWindow
{
protected:
    void SetUp() override
    {
        ReaderWindow::SetUp();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    controls::vxForms *frame() const { return get<controls::vxForms>("UserForm"); }
};

TEST_F(ReaderDesktop, ShowsOneDrawnTitleBar)
{
    EXPECT_EQ(window->windowFlags(), Qt::Window | Qt::FramelessWindowHint);
    // A window manager draws no frame of its own around the window.
    EXPECT_EQ(window->windowHandle()->frameMargins(), QMargins());
    EXPECT_EQ(frame()->geometry(), window->rect());
}

TEST_F(ReaderDesktop, DragsByTheTitleBarAndStops)
{
    if (!xdesktop::onX())
        GTEST_SKIP() << "needs an X display";
    const QPoint pressed = frame()->mapToGlobal(QPoint(200, 12));
    const std::optional<QPoint> moved = xdesktop::dragAndRelease(*window, pressed, QPoint(-120, 70));
    ASSERT_TRUE(moved);
    EXPECT_EQ(*moved, xdesktop::underWindowManager() ? QPoint(-122, 68) : QPoint(-120, 70));
}

TEST_F(ReaderDesktop, TallStyleGrowsTheFixedWindowAndShrinksItBack)
{
    const QSize normal = window->size();
    auto *styles = get<controls::XPCombo>("CmbStyle");
    auto *settings = get<QGroupBox>("Frame2");
    const int gap = window->height() - settings->geometry().bottom();
    styles->setListIndex(1);
    EXPECT_EQ(window->size(), normal + QSize(0, 10));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "still fixed";
    EXPECT_EQ(frame()->height(), window->height());
    EXPECT_EQ(window->height() - settings->geometry().bottom(), gap) << "nothing is cut off at the bottom";
    styles->setListIndex(0);
    EXPECT_EQ(window->size(), normal);
}

TEST_F(ReaderDesktop, MinimizesRestoresAndClosesWithAltF4)
{
    const QRect minimize = frame()->captionButtonRect(controls::MinBtn);
    ASSERT_TRUE(minimize.isValid());
    QTest::mouseClick(frame(), Qt::LeftButton, {}, minimize.center());
    ASSERT_TRUE(xdesktop::minimizedAndBack(*window));
    // Under a loaded window manager the window may lose the focus for a moment on its way back
    // (Qt's X backend deactivates when the focus-in comes late); it ends active, and only then
    // does Alt+F4 reach it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame()->IsActive(); }, 10000));

    if (xdesktop::onX())
        ASSERT_TRUE(xdesktop::xdotool({ "key", "alt+F4" }));
    else
        QTest::keyClick(window.get(), Qt::Key_F4, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 10000));
    EXPECT_FALSE(frame()->Initialized());
}

} // namespace
