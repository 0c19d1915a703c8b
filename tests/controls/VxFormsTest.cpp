/*
 * Drives the vxForms frame on a top-level host window and checks what it does to that host:
 * geometry, window flags, caption buttons, system menu, colours and events. HostedFrame builds the
 * host with the frame as its child, and load() feeds stored settings through a property bag and
 * shows the window. After that a test sends mouse, key or window messages and reads the result
 * back from properties, signals or grabbed pixels. What must exist before loading, such as child
 * controls or a replaced host, is set up before load(). Checks that depend on a window manager or
 * an X display ask xdesktop first.
 */
#include "MessageBoxRecorder.h"

#include <Desktop.h>
#include <PropertyBag.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWindow>
#include <TitleBar.h>
#include <WindowMessages.h>
#include <XDesktop.h>
#include <gtest/gtest.h>
#include <memory>
#include <vxForms.h>

using namespace controls;

namespace {

QIcon programIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkGreen);
    return QIcon(pixmap);
}

// ThemeColor is left out on purpose for the test: the load check expects 6 for it. A key added
// here with the value the frame assumes when it is absent would break the comparison of written
// keys.
const QVariantMap ReaderSettings { { "Style", 5 }, { "ColorFrom", "&HC0C0FF" }, { "BorderStyle", 0 },
    { "MaxButton", "False" }, { "CustomBackColor", "&HEDE9EB" } };
// The reverse case: ThemeColor 0 is stored because it differs from the absent value 6, while Style
// is absent and is expected to read 0.
const QVariantMap UpdaterSettings { { "ThemeColor", 0 }, { "MaxButton", "False" }, { "MinButton", "False" },
    { "CustomBackColor", "&HD8E9EC" } };

// A mouse move the widget receives at once, on every platform (on X, QTest::mouseMove moves
// the real pointer and the move arrives later).
void moveMouse(QWidget *widget, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
{
    // The button argument is NoButton because a move is not caused by a button; the held ones go
    // in buttons, which is what makes a move count as a drag.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, buttons, {});
    QCoreApplication::sendEvent(widget, &move);
}

// A top-level host window wearing the frame.
struct HostedFrame
{
    // Leaves the frame unloaded, so that a test can still add controls to it or change the host
    // before load().
    HostedFrame()
        : host(std::make_unique<QWidget>())
    {
        host->resize(400, 300);
        host->setWindowTitle(QStringLiteral("测试窗口"));
        host->setWindowIcon(programIcon());
        // The host is the parent and deletes the frame, so the raw pointer is valid just as long
        // as this host lives.
        frame = new vxForms(host.get());
    }

    // The default pins theme 0, since without a stored value the frame follows the desktop palette
    // and the expected colours would vary. A failed ASSERT here returns from load() but does not
    // stop the calling test.
    void load(const QVariantMap &stored = { { "ThemeColor", 0 } })
    {
        // The temporary bag lives until the end of this statement, which covers the whole Load
        // call.
        frame->Load(platform::makeComObject<platform::PropertyBag>(stored).get());
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }

    // In frame coordinates, and meaningful just for a button that is shown: a hidden one has an
    // invalid rectangle.
    QPoint centre(int button) const { return frame->captionButtonRect(button).center(); }
    // Renders the frame afresh on each call, so a result reflects the state at that moment.
    // Positions match widget coordinates at a device pixel ratio of 1.
    QImage surface() const { return frame->grab().toImage(); }
    // The integer has blue in the high byte: the blue bar's 0xAC7835 is blue 0xAC, green 0x78, red
    // 0x35.
    std::int32_t pixel(QPoint at) const { return platform::fromQColor(surface().pixelColor(at)); }

    std::unique_ptr<QWidget> host;
    vxForms *frame;
};

// GoogleTest builds a new fixture for each test, so window state does not carry over;
// application-wide state such as the palette does, and a test that changes it must put it back.
class Frame : public ::testing::Test, public HostedFrame
{
protected:
    MessageBoxRecorder boxes;
};

} // namespace

// Builds a separate host for each case, because the settings are loaded once into a fresh frame;
// the fixture's own host stays unused.
TEST_F(Frame, LoadsTheBothProgramsSettings)
{
    struct Case
    {
        QVariantMap stored;
        int theme;
        int style;
        bool close, max, min;
        bool item3Visible;
    };
    const Case cases[] = { { ReaderSettings, 6, 5, true, false, true, true },
        { UpdaterSettings, 0, 0, true, false, false, false } };
    for (const Case &c : cases) {
        HostedFrame fixture;
        fixture.load(c.stored);
        vxForms *f = fixture.frame;
        EXPECT_EQ(f->ThemeColor(), c.theme);
        EXPECT_EQ(f->Style(), c.style);
        EXPECT_EQ(f->captionButtonRect(CloseBtn).isValid(), c.close);
        EXPECT_EQ(f->captionButtonRect(MaxBtn).isValid(), c.max);
        EXPECT_EQ(f->captionButtonRect(MinBtn).isValid(), c.min);
        // Both cases store MaxButton False. Item 3 differs between them and goes with the minimize
        // button.
        for (int i : { 0, 2, 4 })
            EXPECT_FALSE(f->MnuSyst(i)->isVisible()) << i;
        EXPECT_EQ(f->MnuSyst(3)->isVisible(), c.item3Visible);
        EXPECT_TRUE(f->MnuSyst(6)->isEnabled());
        EXPECT_EQ(f->MnuSyst(6)->text(), QStringLiteral("关闭(&C)            Alt+F4"));
        EXPECT_EQ(f->TitleHeight(), 31);
        EXPECT_EQ(f->geometry(), fixture.host->rect());
        EXPECT_TRUE(fixture.host->windowFlags() & Qt::FramelessWindowHint);
        // Both store what differs from the absent values, and nothing else.
        const auto written = platform::makeComObject<platform::PropertyBag>();
        // Compares the names of the written properties; their values are not checked here.
        f->WriteProperties(written.get());
        EXPECT_EQ(written->values().keys(), c.stored.keys());
    }
}

TEST_F(Frame, ReaderLookIsTheBlueStyleFiveBar)
{
    load(ReaderSettings);
    // The reader's window until its theme list applies theme 0.
    EXPECT_EQ(frame->BarDark(), paintingColours(SetDefaultThemeColor(0), frame->IsActive()).dark);
    const QImage image = surface();
    const QRect close = frame->captionButtonRect(CloseBtn);
    // The offset of 6 and 5 from the button's corner lands on a stroke of the close glyph.
    EXPECT_EQ(platform::fromQColor(image.pixelColor(close.left() + 6, close.top() + 5)), frame->BarLight())
        << "style 5 draws the glyphs light";
}

TEST_F(Frame, StoredMaximizedWithoutMaxButtonLoadsNormal)
{
    load({ { "WindowState", 2 }, { "MaxButton", "False" } });
    EXPECT_EQ(frame->WindowState(), 0);
    // The same two calls restore a maximized window in PressOnOneButtonReleaseOnAnother, so the
    // position is one where a double click would act if the button were there.
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseDClick(frame, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(frame->WindowState(), 0) << "double clicks do nothing without the maximize button";
    EXPECT_NE(host->geometry(), platform::desktopWorkArea(host.get()));
}

TEST_F(Frame, HoverLightsButtonsAndLeaveRestoresThem)
{
    load();
    const QRect close = frame->captionButtonRect(CloseBtn);
    // A pixel on the top edge of the button, which shows the bar normally and the dark shade while
    // the button is lit.
    const auto frameLine = QPoint(close.left() + 1, close.top());
    const std::int32_t normal = pixel(frameLine);
    moveMouse(frame, centre(CloseBtn));
    EXPECT_EQ(pixel(frameLine), darkShade(frame->BarDark()));
    EXPECT_EQ(frame->toolTip(), QStringLiteral("关闭"));
    // Goes straight from one button to the next with no leave event between, so the frame itself
    // must unlight the close button.
    moveMouse(frame, centre(MaxBtn));
    EXPECT_EQ(pixel(frameLine), normal);
    EXPECT_EQ(frame->toolTip(), QStringLiteral("最大化"));
    moveMouse(frame, centre(MinBtn));
    EXPECT_EQ(frame->toolTip(), QStringLiteral("最小化"));
    // Sent by hand because the real pointer has not moved, so the platform would not report a
    // leave.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(frame, &leave);
    const QRect min = frame->captionButtonRect(MinBtn);
    EXPECT_NE(pixel(QPoint(min.left() + 1, min.top())), darkShade(frame->BarDark()));
}

TEST_F(Frame, PressOnOneButtonReleaseOnAnother)
{
    load();
    QSignalSpy closed(frame, &vxForms::vxCloseClick);
    // A button acts on release, but a press that began on another button cancels it: neither
    // maximize nor close may happen here.
    QTest::mousePress(frame, Qt::LeftButton, {}, centre(MaxBtn));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, centre(CloseBtn));
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(frame->WindowState(), 0);

    // Pressed elsewhere, released over a button: that button acts.
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, centre(MaxBtn));
    // State 2 is maximized: the host fills the work area, item 0 (restore) becomes enabled and
    // item 4 (maximize) disabled.
    EXPECT_EQ(frame->WindowState(), 2);
    EXPECT_EQ(host->geometry(), platform::desktopWorkArea(host.get()));
    EXPECT_FALSE(frame->MnuSyst(4)->isEnabled());
    EXPECT_TRUE(frame->MnuSyst(0)->isEnabled());

    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseDClick(frame, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(frame->WindowState(), 0) << "a title-bar double click restores";
    EXPECT_EQ(host->size(), QSize(400, 300));

    QTest::mouseClick(frame, Qt::LeftButton, {}, centre(CloseBtn));
    // The spy has counted since the start of the test, so 1 also shows that nothing before this
    // click raised the signal.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(host->isVisible());
    EXPECT_FALSE(frame->Initialized());
}

TEST_F(Frame, RightClickOpensMenuOnlyOffTheButtonStrip)
{
    load();
    QTest::mouseClick(frame, Qt::RightButton, {}, centre(MinBtn));
    EXPECT_FALSE(frame->SysMnu()->isVisible());
    QTest::mouseClick(frame, Qt::RightButton, {}, QPoint(100, 10));
    // Checked right after the click, so the menu has to open without blocking; a modal one would
    // hold the test inside mouseClick.
    EXPECT_TRUE(frame->SysMnu()->isVisible());
    EXPECT_EQ(frame->SysMnu()->defaultAction(), frame->MnuSyst(6));
    EXPECT_EQ(frame->SysMnu()->pos(), frame->mapToGlobal(QPoint(100, 10)));
    // Hidden again so that the next check starts from a closed menu and cannot pass or fail on
    // this one.
    frame->SysMnu()->hide();
    QTest::mouseClick(frame, Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_FALSE(frame->SysMnu()->isVisible()) << "below the title bar";
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(12, 15));
    EXPECT_TRUE(frame->SysMnu()->isVisible()) << "a left click on the icon";
    // From the icon the menu opens at a fixed place under the title bar, not at the pointer as
    // with a right click.
    EXPECT_EQ(frame->SysMnu()->pos(), frame->mapToGlobal(QPoint(3, frame->TitleHeight())));
    frame->SysMnu()->hide();
}

TEST_F(Frame, GripsResizeWithinTheFloor)
{
    load();
    moveMouse(frame, QPoint(200, 150));
    auto *right = host->findChild<QWidget *>(QStringLiteral("m_picRight"));
    auto *bottom = host->findChild<QWidget *>(QStringLiteral("m_picBottom"));
    // The grips are found by object name, so renaming them in the control ends the test here
    // instead of dereferencing null.
    ASSERT_TRUE(right && bottom);
    const int T = frame->TitleHeight();
    // With a title height of 31 this is QRect(396, 40, 3, 259): the grip ends at 399 across and
    // 299 down, one pixel short of the 400 by 300 host.
    EXPECT_EQ(right->geometry(), QRect(396, T + 9, 3, 300 - (T + 10)));
    EXPECT_EQ(bottom->geometry(), QRect(4, 296, 392, 3));

    moveMouse(right, QPoint(1, 5));
    EXPECT_EQ(right->cursor().shape(), Qt::SizeHorCursor);
    QTest::mousePress(right, Qt::LeftButton, {}, QPoint(1, 5));
    EXPECT_EQ(frame->ResizeMode(), 9);
    moveMouse(right, QPoint(-150, 5), Qt::LeftButton);
    // The new width is the grip's left edge plus the pointer's x in the grip plus 5: 396 - 150 + 5
    // = 251.
    EXPECT_EQ(host->width(), 396 - 150 + 5);
    // Far enough left to give a negative width from the grip's new place too, so the floor of 135
    // has to hold.
    moveMouse(right, QPoint(-600, 5), Qt::LeftButton);
    EXPECT_EQ(host->width(), 135);
    QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(-600, 5));
    EXPECT_EQ(frame->ResizeMode(), 0);
    EXPECT_EQ(frame->width(), 135);

    moveMouse(bottom, QPoint(20, 1));
    EXPECT_EQ(bottom->cursor().shape(), Qt::SizeVerCursor);
    // Near its right end the bottom grip offers the corner resize. The position is taken from the
    // current width, as the form has just shrunk to 135.
    moveMouse(bottom, QPoint(bottom->width() - 5, 1));
    EXPECT_EQ(bottom->cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mousePress(bottom, Qt::LeftButton, {}, QPoint(20, 1));
    moveMouse(bottom, QPoint(20, -800), Qt::LeftButton);
    // The smallest height depends on the bar: 31 + 20 = 51 here.
    EXPECT_EQ(host->height(), T + 20);
    QTest::mouseRelease(bottom, Qt::LeftButton, {}, QPoint(20, -800));

    // Border style 0 turns resizing off: the grip shows the plain arrow and a press does not start
    // a resize.
    frame->setBorderStyle(0);
    moveMouse(right, QPoint(1, 5));
    EXPECT_EQ(right->cursor().shape(), Qt::ArrowCursor);
    QTest::mousePress(right, Qt::LeftButton, {}, QPoint(1, 5));
    EXPECT_EQ(frame->ResizeMode(), 0);
    QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(1, 5));
}

TEST_F(Frame, TitleBarDragMovesTheWindowByTheWholeDragAndStopsAtTheRelease)
{
    if (xdesktop::underWindowManager())
        GTEST_SKIP() << "the window manager moves the window by the real pointer: RealPointerDrag";
    load();
    const QPoint start = host->pos();
    // Taken before the drag, since mapToGlobal gives another point once the window has moved.
    const QPoint pressed = frame->mapToGlobal(QPoint(110, 12));
    // The pointer's path on the screen; the frame's own coordinates move with the window.
    const auto moveTo = [this](QPoint global, Qt::MouseButtons buttons) {
        // The local position is worked out anew for each move from where the window is now; a
        // fixed one would add the window's own movement to the pointer's.
        QMouseEvent move(QEvent::MouseMove, frame->mapFromGlobal(global), global, Qt::NoButton, buttons, {});
        QCoreApplication::sendEvent(frame, &move);
    };
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(110, 12));
    moveTo(pressed + QPoint(2, 2), Qt::LeftButton);
    // The window must follow from the press point. If the first move merely started the drag, the
    // total would end up short by 2 and 2.
    EXPECT_EQ(host->pos(), start + QPoint(2, 2)) << "the first step counts";
    moveTo(pressed + QPoint(100, 60), Qt::LeftButton);
    QTest::mouseRelease(frame, Qt::LeftButton, {}, frame->mapFromGlobal(pressed + QPoint(100, 60)));
    EXPECT_EQ(host->pos(), start + QPoint(100, 60));
    moveTo(pressed + QPoint(150, 90), Qt::NoButton);
    EXPECT_EQ(host->pos(), start + QPoint(100, 60)) << "the window stays after the release";
}

TEST_F(Frame, RealPointerDragMovesTheWindowAndStopsAtTheRelease)
{
    if (!xdesktop::onX())
        GTEST_SKIP() << "needs an X display";
    host->move(300, 200);
    load();
    const std::optional<QPoint> moved
        = xdesktop::dragAndRelease(*host, frame->mapToGlobal(QPoint(110, 12)), QPoint(100, 60));
    // The helper returns an optional, which must hold a value before it is dereferenced below.
    ASSERT_TRUE(moved);
    // A window manager follows the pointer from where it took the drag over.
    EXPECT_EQ(*moved, xdesktop::underWindowManager() ? QPoint(98, 58) : QPoint(100, 60));
}

TEST_F(Frame, AlwaysOnTopToggles)
{
    load();
    // The native window stays the same one: re-creating it would flicker and lose its place.
    const WId window = host->winId();
    // Reads the window's state property from the X server at each call, so it can be polled.
    const auto above
        = [this] { return xdesktop::windowStates(*host).contains(QLatin1String("_NET_WM_STATE_ABOVE")); };
    frame->MnuSyst(2)->trigger();
    EXPECT_TRUE(host->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(frame->MnuSyst(2)->isChecked());
    EXPECT_TRUE(host->isVisible());
    if (xdesktop::underWindowManager()) {
        // The window manager sets the state in its own time, hence the wait of up to 10 seconds;
        // without a window manager the check is left out.
        EXPECT_TRUE(QTest::qWaitFor(above, 10000)) << "the window manager keeps it above the others";
    }
    frame->MnuSyst(2)->trigger();
    EXPECT_FALSE(host->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(frame->MnuSyst(2)->isChecked());
    EXPECT_EQ(host->winId(), window);
    EXPECT_TRUE(host->isVisible());
    if (xdesktop::underWindowManager()) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !above(); }, 10000));
    }
}

TEST_F(Frame, HostWithTitleAndButtonHintsBecomesBorderless)
{
    // The reader's window asks for a customised title with minimize and close buttons.
    host = std::make_unique<QWidget>(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    host->resize(400, 300);
    // Assigning the new host destroyed the old one together with its frame, so the pointer must be
    // renewed before load() uses it.
    frame = new vxForms(host.get());
    load();
    // Compares the complete flags: the title, menu and button hints must be gone, not just joined
    // by the frameless one.
    EXPECT_EQ(host->windowFlags(), Qt::Window | Qt::FramelessWindowHint);
    // Under a window manager: no frame of its own around the window.
    EXPECT_EQ(host->windowHandle()->frameMargins(), QMargins());
}

TEST_F(Frame, AddedMenuItems)
{
    load();
    QSignalSpy selected(frame, &vxForms::MenuItemSelected);
    // Asking for a separator takes two places: the line becomes item 9 and the new entry item 10,
    // which is the id returned.
    const int id = frame->FormMenuAdd(QStringLiteral("朗读"), true);
    EXPECT_EQ(id, 10);
    // The stored caption of a separator is "-", while the text of its action is empty.
    EXPECT_EQ(frame->GetMenuItemValue(9, 0).toString(), QStringLiteral("-"));
    for (int separator : { 5, 7, 9 }) {
        EXPECT_TRUE(frame->MnuSyst(separator)->isSeparator()) << separator;
        EXPECT_TRUE(frame->MnuSyst(separator)->text().isEmpty()) << "no stray \"-\" beside the line";
    }
    frame->MnuSyst(id)->trigger();
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].toInt(), 10);
    EXPECT_EQ(selected[0][1].toString(), QStringLiteral("朗读"));

    // An empty caption keeps the old one, and the flags are still applied.
    frame->ModifyAddedMenu(id, QString(), false, true, true);
    EXPECT_EQ(frame->GetMenuItemValue(id, 0).toString(), QStringLiteral("朗读"));
    EXPECT_FALSE(frame->GetMenuItemValue(id, 1).toBool());
    EXPECT_TRUE(frame->GetMenuItemValue(id, 2).toBool());
    frame->ModifyAddedMenu(6, QStringLiteral("x"), false, false, false);
    EXPECT_TRUE(frame->MnuSyst(6)->isEnabled()) << "only added items change";

    frame->FormMenuRemove(id);
    EXPECT_EQ(frame->MnuSyst(10), nullptr);
    EXPECT_EQ(frame->MnuSyst(9), nullptr) << "the separator before it goes too";
    // Item 8 is built in, so the request to remove it is ignored.
    frame->FormMenuRemove(8);
    EXPECT_NE(frame->MnuSyst(8), nullptr);

    frame->SetvxFormsMenuCaption(6, QStringLiteral("退出"));
    // The shortcut text is appended to the new caption, and the close button's tooltip takes the
    // caption without it.
    EXPECT_EQ(frame->MnuSyst(6)->text(), QStringLiteral("退出            Alt+F4"));
    moveMouse(frame, centre(CloseBtn));
    EXPECT_EQ(frame->toolTip(), QStringLiteral("退出"));

    // The recorder notes the box's title and text, so trigger() returns and the content can be
    // checked afterwards.
    frame->MnuSyst(8)->trigger();
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].title, QStringLiteral("提示"));
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(QStringLiteral("Morlenta：")));
}

TEST_F(Frame, AltF4AndSystemCloseNeedTheCloseButton)
{
    struct Case
    {
        bool closeButton;
        bool systemCommand;
    };
    for (const Case c :
        { Case { true, false }, Case { false, false }, Case { true, true }, Case { false, true } }) {
        HostedFrame fixture;
        fixture.load({ { "CloseButton", c.closeButton ? "True" : "False" } });
        if (c.systemCommand) {
            QCloseEvent close;
            // Marks the event as coming from the window system, as opposed to a close made by the
            // program. It goes through notify() because sendEvent() would clear the mark.
            QSpontaneKeyEvent::setSpontaneous(&close);
            QCoreApplication::instance()->notify(fixture.host.get(), &close);
            EXPECT_EQ(close.isAccepted(), c.closeButton) << "refused without the close button";
        } else {
            QTest::keyClick(fixture.frame, Qt::Key_F4, Qt::AltModifier);
        }
        // Initialized() turns false once the form has closed, so a refused close leaves it true
        // and the host visible.
        EXPECT_EQ(fixture.frame->Initialized(), !c.closeButton);
        EXPECT_EQ(fixture.host->isVisible(), !c.closeButton);
        EXPECT_EQ(fixture.frame->MnuSyst(6)->isEnabled(), c.closeButton);
    }
}

TEST_F(Frame, ActivationLightensAndRestoresTheBar)
{
    load();
    const ThemePair blue = SetDefaultThemeColor(0);
    host->activateWindow();
    // Activation is granted by the platform after the call returns, so the colours are checked
    // after the wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    EXPECT_TRUE(frame->IsActive());
    EXPECT_EQ(frame->BarDark(), blue.dark);
    EXPECT_EQ(pixel(QPoint(60, 0)), 0xAC7835) << "the first band row of the active blue style 0";

    const platform::HWND hostWindow = platform::findWindowHandle(host.get());
    ASSERT_NE(hostWindow, 0);
    // Sends the message by hand, so the frame sees a deactivation without a second window having
    // to take the focus.
    platform::sendMessage(hostWindow, platform::WM_ACTIVATE, platform::WA_INACTIVE, 0);
    EXPECT_FALSE(frame->IsActive());
    // The weight 190 out of 255 belongs to the theme colour and the rest to white. The pixel below
    // agrees: its blue goes from 0xAC = 172 to 172 * 190 / 255 + 65 = 193 = 0xC1.
    EXPECT_EQ(frame->BarDark(), BlendColor(blue.dark, White, 190));
    EXPECT_EQ(frame->BarLight(), BlendColor(blue.light, White, 190));
    EXPECT_EQ(pixel(QPoint(60, 0)), 0xC19A68);
    platform::sendMessage(hostWindow, platform::WM_ACTIVATE, platform::WA_CLICKACTIVE, 0);
    EXPECT_EQ(frame->BarDark(), blue.dark);
}

TEST_F(Frame, SystemThemeFollowsTheDesktopAccent)
{
    const QPalette original = QApplication::palette();
    // An empty map, unlike the default argument, leaves ThemeColor absent and so selects theme 6,
    // the one that follows the desktop.
    load({});
    EXPECT_EQ(frame->ThemeColor(), 6);
    frame->Refresh();
    QPalette grey = original;
    // An almost neutral highlight must pick the colours of theme 1; the clearly blue one further
    // down picks those of theme 0.
    grey.setColor(QPalette::Highlight, QColor(128, 128, 132));
    QApplication::setPalette(grey);
    // Lets queued palette notifications reach the frame before its colours are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->BarDark(), paintingColours(SetDefaultThemeColor(1), frame->IsActive()).dark);
    QPalette blue = original;
    blue.setColor(QPalette::Highlight, QColor(48, 140, 198));
    QApplication::setPalette(blue);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->BarDark(), paintingColours(SetDefaultThemeColor(0), frame->IsActive()).dark);
    // The palette belongs to the application, so later tests in this process would otherwise run
    // with the blue one.
    QApplication::setPalette(original);
    QCoreApplication::processEvents();
}

TEST_F(Frame, ContentIsPlacedTwentyPixelsBelowTheTitleBar)
{
    // The tall style makes room for itself also on a host whose size is fixed (the reader's).
    for (const bool fixedSize : { false, true }) {
        SCOPED_TRACE(fixedSize ? "fixed size" : "sizable");
        HostedFrame fixture;
        auto *top = new QLabel(QStringLiteral("上"), fixture.frame);
        auto *lower = new QLabel(QStringLiteral("下"), fixture.frame);
        // The topmost control sits at 81 and belongs at 31 + 20 = 51, so loading moves the content
        // up by 30: the lower label goes from 150 to 120 and the host from 300 to 270.
        top->move(10, 31 + 50);
        lower->move(10, 150);
        fixture.load();
        QWidget &form = *fixture.host;
        EXPECT_EQ(top->y(), 51);
        EXPECT_EQ(lower->y(), 120);
        EXPECT_EQ(form.height(), 270);
        if (fixedSize)
            form.setFixedSize(form.size());

        // The bar grows from 31 to 41, and the content and the form's height follow by the same
        // 10; style 2 takes them back.
        fixture.frame->setStyle(1);
        EXPECT_EQ(fixture.frame->TitleHeight(), 41);
        EXPECT_EQ(top->y(), 61);
        EXPECT_EQ(form.height(), 280);
        EXPECT_EQ(fixture.frame->height(), 280);
        // Resizing a fixed host means changing its limits. They must end up equal again for the
        // fixed one and stay apart for the sizable one.
        EXPECT_EQ(form.minimumHeight() == form.maximumHeight(), fixedSize);
        fixture.frame->setStyle(2);
        EXPECT_EQ(top->y(), 51);
        EXPECT_EQ(form.height(), 270);
    }
}

TEST_F(Frame, WithoutContentTheFormKeepsItsSize)
{
    // With no child control there is nothing to measure the 20 pixels from, so the height is not
    // adjusted.
    load();
    EXPECT_EQ(host->size(), QSize(400, 300));
}

TEST_F(Frame, CaptionEndsInDotsWhenNarrow)
{
    host->setWindowTitle(
        QStringLiteral("VocalioVar2.1   一个很长很长很长很长很长很长很长的标题      Morlenta"));
    load();
    host->resize(200, 120);
    // Lets pending resize handling finish, so the button rectangle and the picture belong to the
    // narrow form.
    QCoreApplication::processEvents();
    const QImage narrow = surface();
    // Nothing of the caption is drawn over the minimize button's left neighbourhood.
    const QRect min = frame->captionButtonRect(MinBtn);
    // Searches the 11 columns left of the button for the dark shade. ASSERT stops at the first
    // hit, which keeps one overlong caption from reporting hundreds of pixels.
    for (int x = min.left() - 11; x < min.left(); ++x)
        for (int y = 4; y < frame->TitleHeight(); ++y)
            ASSERT_NE(platform::fromQColor(narrow.pixelColor(x, y)), darkShade(frame->BarDark()))
                << x << "," << y;
}

TEST_F(Frame, KeyboardMoveHoldsTheMouseUntilTheNextPress)
{
    load();
    frame->MnuSyst(1)->trigger();
    // The pointer is put in the middle of the 400 pixel wide title bar, so moving it afterwards
    // moves the form from there.
    EXPECT_EQ(QCursor::pos(), host->mapToGlobal(QPoint(200, 16)));
    EXPECT_EQ(host->cursor().shape(), Qt::SizeAllCursor);
    // The grab brings the next press to the frame wherever it happens, and that press must give
    // the grab and the cursor back.
    EXPECT_EQ(QWidget::mouseGrabber(), frame);
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(host->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(100, 100));
}

TEST_F(Frame, StoredMaximizedTakesTheWorkAreaWhenTheWindowMoves)
{
    load({ { "WindowState", 2 } });
    // The offset is not zero, so the host really gets a move, which is the occasion to take the
    // work area.
    host->move(host->pos() + QPoint(3, 2));
    EXPECT_EQ(host->geometry(), platform::desktopWorkArea(host.get()));
    EXPECT_TRUE(frame->MnuSyst(0)->isEnabled());
    EXPECT_FALSE(frame->MnuSyst(4)->isEnabled());
    EXPECT_EQ(frame->geometry(), host->rect());
    // The maximize button now shows the restore glyph and its tooltip.
    moveMouse(frame, centre(MaxBtn));
    EXPECT_EQ(frame->toolTip(), QStringLiteral("向下还原"));
}

TEST_F(Frame, MinimizeButtonMinimizesAndTheWindowComesBackActive)
{
    load();
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    QTest::mouseClick(frame, Qt::LeftButton, {}, centre(MinBtn));
    // Minimizing is not recorded in the property, so the form knows its former state when it comes
    // back.
    EXPECT_EQ(frame->WindowState(), 0) << "the property keeps its value";
    ASSERT_TRUE(xdesktop::minimizedAndBack(*host));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->IsActive(); }, 10000));
    // An inactive bar would show 0xC19A68 at this point, as in
    // ActivationLightensAndRestoresTheBar.
    EXPECT_EQ(pixel(QPoint(60, 0)), 0xAC7835) << "the active colours";
}

TEST_F(Frame, IconSizeRaisesTheBarAndMovesTheContent)
{
    auto *top = new QLabel(QStringLiteral("上"), frame);
    // Already at 31 + 20, so loading does not shift it and the later change comes from the icon
    // size alone.
    top->move(10, 51);
    load();
    EXPECT_EQ(top->y(), 51);
    frame->setIconSize(32);
    // The bar grows by 16, from 31 to 47; the label moves to 47 + 20 = 67 and the host to 300 +
    // 16.
    EXPECT_EQ(frame->TitleHeight(), 47);
    EXPECT_EQ(top->y(), 67);
    EXPECT_EQ(host->height(), 316);
}

TEST_F(Frame, RaisesMouseEventsWithButtonAndShiftCodes)
{
    load();
    QSignalSpy down(frame, &vxForms::MouseDown);
    QSignalSpy up(frame, &vxForms::MouseUp);
    QSignalSpy clicked(frame, &vxForms::Click);
    // Below the title bar, so the right click does not open the system menu and reaches the form's
    // own events.
    QTest::mouseClick(frame, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(120, 150));
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down[0][0].toInt(), 2);
    // The shift code adds up the held keys; 3 is Shift and Ctrl together.
    EXPECT_EQ(down[0][1].toInt(), 3);
    EXPECT_EQ(down[0][2].toFloat(), 120.0f);
    EXPECT_EQ(down[0][3].toFloat(), 150.0f);
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(Frame, ChangeAllBackgroundsRecoloursTheHostsControls)
{
    auto *label = new QLabel(QStringLiteral("声音选择："), frame);
    auto *text = new QPlainTextEdit(frame);
    label->move(10, 60);
    text->move(10, 90);
    // Taken before loading, as the value to compare with after the recolouring.
    const QColor textBackground = text->palette().color(text->backgroundRole());
    load({ { "ThemeColor", 0 }, { "BackColorStyle", 2 }, { "CustomBackColor", "&HEDE9EB" } });
    frame->setChangeAllBackgrounds(true);
    EXPECT_EQ(platform::fromQColor(label->palette().color(QPalette::Window)), 0xEDE9EB);
    // A label does not paint its Window colour unless this is set, so the palette alone would
    // change nothing on screen.
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_EQ(text->palette().color(text->backgroundRole()), textBackground)
        << "window-background controls stay";
    // The topmost control moves from 60 to 51, which makes the host 291 high, so this point is
    // still inside it.
    EXPECT_EQ(pixel(QPoint(350, 250)), 0xEDE9EB) << "the frame's own background";
    // Background style 1 uses the light bar colour. The controls must follow at once, without
    // ChangeAllBackgrounds being set again.
    frame->setBackColorStyle(1);
    EXPECT_EQ(platform::fromQColor(label->palette().color(QPalette::Window)), frame->BarLight());
}
