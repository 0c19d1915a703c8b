/*
 * Drives vxbutton with synthetic mouse, key, leave and activation events and checks the outcome
 * through DrawState, Value, focus and spied signals. The fixture shows a real window with one
 * loaded button for each test, and tests add more buttons, a menu or a tooltip as needed. Most
 * events go straight to a widget through sendEvent, so they are handled before the next statement
 * and can be checked at once. The static pressed flag links successive mouse calls, so a press,
 * its moves and its release must be sent in that order. In DrawState, 0 is the normal look, 1 is
 * hot and 2 is pressed.
 */
#include <ButtonMenus.h>
#include <PropertyBag.h>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <WindowMessages.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vxbutton.h>

using namespace controls;

namespace {

// A shown window holding loaded buttons, with spies on the first one's events.
class ButtonInput : public ::testing::Test
{
protected:
    // The first button is added before the host is shown, so it becomes visible along with it. If
    // the window is never exposed, the fatal assertion keeps the test body from running.
    void SetUp() override
    {
        // The flag is static and outlives the fixture, so a test that ends with the button still
        // held down would otherwise leak into the next one.
        pressed = false;
        host = std::make_unique<QWidget>();
        host->resize(400, 200);
        container = new QWidget(host.get());
        container->setGeometry(0, 0, 400, 100);
        button = add(container, QStringLiteral("&Speak"), 10);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }

    // Builds a button the way a saved form does, through Load on a property bag, with style 10 and
    // a size of 100 × 30. The parent owns the result. A button added after the parent is on screen
    // stays hidden until show() is called on it.
    vxbutton *add(QWidget *parent, const QString &caption, int left, int mode = 0)
    {
        auto *b = new vxbutton(parent);
        b->setGeometry(left, 10, 100, 30);
        const QVariantMap stored { { "ButtonStyle", 10 }, { "Caption", caption }, { "Mode", mode } };
        // The bag is a temporary that lives until the end of this statement, long enough for Load
        // to read from it.
        b->Load(platform::makeComObject<platform::PropertyBag>(stored).get());
        return b;
    }

    // Sends one mouse event in the target's own coordinates. It is static so that lambdas without
    // a capture can call it too.
    static void mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton which = Qt::LeftButton)
    {
        // Qt reports the buttons held after the event: a press includes its own button, a release
        // no longer does. A move carries the button only between a press and a release; otherwise
        // it is a plain hover.
        Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(which);
        if (type == QEvent::MouseMove && !pressed)
            held = Qt::NoButton;
        if (type == QEvent::MouseButtonPress)
            pressed = true;
        if (type == QEvent::MouseButtonRelease)
            pressed = false;
        // A move has no button that caused it, so the causing button is NoButton even while one is
        // held.
        QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : which,
            held, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    // Delivers the key to the target whether or not it has the focus, so the keyboard tests need
    // no active window.
    static void key(QWidget *target, QEvent::Type type, int code, Qt::KeyboardModifiers modifiers = {},
        const QString &text = {}, bool autoRepeat = false)
    {
        QKeyEvent event(type, code, modifiers, text, autoRepeat);
        QCoreApplication::sendEvent(target, &event);
    }

    // Deleting the host deletes the container and the buttons below it, which is why the two
    // pointers that follow are plain ones.
    std::unique_ptr<QWidget> host;
    QWidget *container = nullptr;
    vxbutton *button = nullptr;
    static inline bool pressed = false;
};

enum Action { Press, Move, Release, RightPress, RightRelease };

// One input action and the DrawState expected right after it.
struct Step
{
    Action action;
    QPoint at;
    int drawState;
};

} // namespace

// Replays each sequence on the same 100 × 30 button, checking the look after every step and the
// signal counts at the end. Position (150, 15) lies outside the button. A held button loses its
// pressed look there and regains it on coming back, so the click depends on where the release
// happens.
TEST_F(ButtonInput, MouseDrawsAndClicksOnlyForALeftReleaseInside)
{
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
        int clicks;
    };
    // The edge case shows that x = 0 counts as outside: a release at (0, 15) gives no click. After
    // a click the look is 0 rather than 1, although the pointer is still over the button.
    const Case cases[] = {
        { "hover", { { Move, { 50, 15 }, 1 }, { Move, { 20, 5 }, 1 } }, 0 },
        { "click", { { Press, { 50, 15 }, 2 }, { Release, { 50, 15 }, 0 } }, 1 },
        { "released outside",
            { { Press, { 50, 15 }, 2 }, { Move, { 150, 15 }, 0 }, { Release, { 150, 15 }, 0 } }, 0 },
        { "back inside before release",
            { { Press, { 50, 15 }, 2 }, { Move, { 150, 15 }, 0 }, { Move, { 60, 20 }, 2 },
                { Release, { 60, 20 }, 0 } },
            1 },
        { "released on the left edge", { { Press, { 50, 15 }, 2 }, { Release, { 0, 15 }, 0 } }, 0 },
        { "right button", { { RightPress, { 50, 15 }, 0 }, { RightRelease, { 50, 15 }, 0 } }, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy clicks(button, &vxbutton::Click);
        QSignalSpy downs(button, &vxbutton::MouseDown);
        QSignalSpy ups(button, &vxbutton::MouseUp);
        for (const Step &step : c.steps) {
            switch (step.action) {
            case Press:
                mouse(button, QEvent::MouseButtonPress, step.at);
                break;
            case Move:
                mouse(button, QEvent::MouseMove, step.at);
                break;
            case Release:
                mouse(button, QEvent::MouseButtonRelease, step.at);
                break;
            case RightPress:
                mouse(button, QEvent::MouseButtonPress, step.at, Qt::RightButton);
                break;
            case RightRelease:
                mouse(button, QEvent::MouseButtonRelease, step.at, Qt::RightButton);
                break;
            }
            EXPECT_EQ(button->DrawState(), step.drawState) << step.action;
        }
        EXPECT_EQ(clicks.count(), c.clicks);
        // Counts left presses alone, so the right button case expects no MouseDown but still one
        // MouseUp.
        const int lefts = int(
            std::count_if(c.steps.begin(), c.steps.end(), [](const Step &s) { return s.action == Press; }));
        EXPECT_EQ(downs.count(), lefts) << "MouseDown for the left button only";
        const int releases = int(std::count_if(c.steps.begin(), c.steps.end(),
            [](const Step &s) { return s.action == Release || s.action == RightRelease; }));
        EXPECT_EQ(ups.count(), releases) << "MouseUp for every release";
        // The mouse goes away between cases.
        QEvent leave(QEvent::Leave);
        // Without the leave, the hover case would end hot, with DrawState 1, and the next case
        // would inherit that look.
        QCoreApplication::sendEvent(button, &leave);
        EXPECT_EQ(button->DrawState(), 0);
    }
}

// MouseEnter is raised for every move, so three moves give three signals, while MouseLeave comes
// once. The test goes on to check how the host's activation changes affect a hot and a pressed
// button.
TEST_F(ButtonInput, EnterOnEveryMoveLeaveThroughTheSubclassedWindow)
{
    QSignalSpy enters(button, &vxbutton::MouseEnter);
    QSignalSpy leaves(button, &vxbutton::MouseLeave);
    for (int x : { 10, 20, 30 })
        mouse(button, QEvent::MouseMove, { x, 15 });
    EXPECT_EQ(enters.count(), 3);
    EXPECT_EQ(button->DrawState(), 1);
    // The window layer turns the leave into message 675, which the button subclassed for.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_EQ(leaves.count(), 1);
    EXPECT_EQ(button->DrawState(), 0);

    // The host's activation messages: a hot button returns to normal either way.
    for (const QEvent::Type change : { QEvent::WindowDeactivate, QEvent::WindowActivate }) {
        // The button has to be made hot again in each pass, because the previous leave or
        // activation set it back to 0.
        mouse(button, QEvent::MouseMove, { 40, 15 });
        ASSERT_EQ(button->DrawState(), 1);
        QEvent activation(change);
        QCoreApplication::sendEvent(host.get(), &activation);
        EXPECT_EQ(button->DrawState(), 0) << change;
    }
    // A press on the button of an inactive window: the window system reports the activation
    // after the press.
    mouse(button, QEvent::MouseButtonPress, { 40, 15 });
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(host.get(), &activation);
    // The pressed look must survive the activation that follows the press, or the first click on
    // an inactive window would be lost.
    EXPECT_EQ(button->DrawState(), 2);
}

// Enter clicks on its key press, and auto-repeated presses add no further clicks. Space shows the
// pressed look and clicks on its release, unless another key, a held mouse button or Alt
// intervenes.
TEST_F(ButtonInput, KeyboardClicksEnterOnKeyDownAndSpaceOnKeyUp)
{
    struct KeyStep
    {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        // This is the running total of clicks since the case began, not the clicks caused by this
        // step.
        int clicksAfter;
        bool autoRepeat = false;
    };
    struct Case
    {
        const char *name;
        bool duringMousePress;
        std::vector<KeyStep> steps;
    };
    const Case cases[] = {
        { "enter", false,
            { { QEvent::KeyPress, Qt::Key_Return, {}, 1 }, { QEvent::KeyRelease, Qt::Key_Return, {}, 1 } } },
        { "enter held down", false,
            { { QEvent::KeyPress, Qt::Key_Return, {}, 1 }, { QEvent::KeyPress, Qt::Key_Return, {}, 1, true },
                { QEvent::KeyPress, Qt::Key_Return, {}, 1, true }, { QEvent::KeyRelease, Qt::Key_Return, {}, 1 } } },
        { "space", false,
            { { QEvent::KeyPress, Qt::Key_Space, {}, 0 }, { QEvent::KeyRelease, Qt::Key_Space, {}, 1 } } },
        { "space cancelled by another key", false,
            { { QEvent::KeyPress, Qt::Key_Space, {}, 0 }, { QEvent::KeyPress, Qt::Key_Escape, {}, 0 },
                { QEvent::KeyRelease, Qt::Key_Space, {}, 0 } } },
        { "space during a mouse press", true,
            { { QEvent::KeyPress, Qt::Key_Space, {}, 0 }, { QEvent::KeyRelease, Qt::Key_Space, {}, 0 } } },
        { "alt+space", false,
            { { QEvent::KeyPress, Qt::Key_Space, Qt::AltModifier, 0 },
                { QEvent::KeyRelease, Qt::Key_Space, Qt::AltModifier, 0 } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy clicks(button, &vxbutton::Click);
        QSignalSpy keyDowns(button, &vxbutton::KeyDown);
        QSignalSpy keyUps(button, &vxbutton::KeyUp);
        // The mouse press comes before the keys, so a space typed during it must not click. The
        // total stays 0 until the mouse is released below, which brings it to 1.
        if (c.duringMousePress) {
            mouse(button, QEvent::MouseMove, { 50, 15 });
            mouse(button, QEvent::MouseButtonPress, { 50, 15 });
        }
        for (const KeyStep &step : c.steps) {
            key(button, step.type, step.key, step.modifiers, {}, step.autoRepeat);
            EXPECT_EQ(clicks.count(), step.clicksAfter);
            // Alt+Space is left out here, as the table only expects it not to click.
            if (step.type == QEvent::KeyPress && step.key == Qt::Key_Space && !step.modifiers) {
                EXPECT_EQ(button->DrawState(), 2) << "space shows the pressed look";
            }
        }
        if (c.duringMousePress) {
            mouse(button, QEvent::MouseButtonRelease, { 50, 15 });
            EXPECT_EQ(clicks.count(), 1) << "the mouse's own click";
        }
        // Every key event must be reported, including repeats and keys that do nothing else. Enter
        // held down has four steps and so needs four signals.
        EXPECT_EQ(keyDowns.count() + keyUps.count(), int(c.steps.size()));
        ASSERT_FALSE(keyDowns.isEmpty());
        // KeyDown passes the Windows key code rather than Qt's: 13 for Return and 32 for Space.
        // Each case begins with one of these two keys.
        EXPECT_EQ(keyDowns.first().at(0).toInt(), c.steps.front().key == Qt::Key_Return ? 13 : 32);
    }
}

// Mode 1 toggles its Value with each click. Mode 2 behaves like an option button: choosing one
// clears the others that share its parent widget, while buttons under another parent and mode 0
// buttons are unaffected.
TEST_F(ButtonInput, ModesToggleAndSelectWithinTheirContainer)
{
    auto *check = add(container, QStringLiteral("Check"), 120, 1);
    QWidget *other = new QWidget(host.get());
    other->setGeometry(0, 100, 400, 100);
    // The two options overlap, from 230 to 330 and from 290 to 390. That does no harm because the
    // events are sent directly to each widget and not found by position.
    vxbutton *options[]
        = { add(container, QStringLiteral("A"), 230, 2), add(container, QStringLiteral("B"), 290, 2) };
    vxbutton *elsewhere = add(other, QStringLiteral("C"), 10, 2);
    for (QWidget *w : { static_cast<QWidget *>(check), static_cast<QWidget *>(options[0]),
             static_cast<QWidget *>(options[1]), static_cast<QWidget *>(elsewhere) })
        w->show();
    // Set beforehand so that the later check can tell whether choosing A or B reaches into the
    // other container.
    elsewhere->setValue(true);

    const auto click = [](vxbutton *b) {
        mouse(b, QEvent::MouseButtonPress, { 20, 15 });
        mouse(b, QEvent::MouseButtonRelease, { 20, 15 });
    };
    click(check);
    EXPECT_TRUE(check->Value());
    key(check, QEvent::KeyPress, Qt::Key_Space);
    key(check, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(check->Value()) << "space toggles too";

    click(options[0]);
    EXPECT_TRUE(options[0]->Value());
    click(options[1]);
    EXPECT_FALSE(options[0]->Value());
    EXPECT_TRUE(options[1]->Value());
    EXPECT_TRUE(elsewhere->Value()) << "another container's options stay";
    EXPECT_FALSE(button->Value()) << "a push button is no option";
}

// Right moves the focus to the next button and Up to the previous one. The access key then clicks
// the second button while the focus is on the first.
TEST_F(ButtonInput, ArrowsMoveTheFocusAndTheAccessKeyClicks)
{
    auto *second = add(container, QStringLiteral("&&Save &Now"), 120);
    second->show();
    // A widget reports hasFocus only while its window is active, so activation has to be complete
    // before setFocus is tested.
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    key(button, QEvent::KeyPress, Qt::Key_Right);
    EXPECT_TRUE(second->hasFocus());
    key(second, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_TRUE(button->hasFocus());

    QSignalSpy clicks(second, &vxbutton::Click);
    // The key goes to the host, not to the second button, so the click can only come from finding
    // the N in its caption.
    QTest::keyClick(host.get(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    second->setEnabled(false);
    QTest::keyClick(host.get(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1) << "a disabled button ignores its access key";

    // A doubled ampersand stands for a literal one, and the character after a single one is the
    // access key in lower case. In "&&&X" the first two form the literal and the third marks x. A
    // trailing ampersand marks nothing.
    const std::pair<const char *, QChar> captions[] = {
        { "&Open", u'o' },
        { "&&Save &Now", u'n' },
        { "Save && Quit", QChar() },
        { "&&&X", u'x' },
        { "Ends with &", QChar() },
        { "开始&朗读", u'朗' },
    };
    for (const auto &[caption, expected] : captions)
        EXPECT_EQ(accessKeyOf(QString::fromUtf8(caption)), expected) << caption;
}

// At 15 twips per pixel, 14 pixels are 210 twips and too small, while 15 pixels are 225, so 15 is
// the minimum. Width and height are limited separately: 14 × 40 becomes 15 × 40.
TEST_F(ButtonInput, NeverSmallerThan220Twips)
{
    const std::pair<QSize, QSize> sizes[] = {
        { { 5, 5 }, { 15, 15 } },
        { { 14, 40 }, { 15, 40 } },
        { { 60, 15 }, { 60, 15 } },
        { { 97, 33 }, { 97, 33 } },
    };
    for (const auto &[asked, given] : sizes) {
        button->resize(asked);
        EXPECT_EQ(button->size(), given) << asked.width() << "x" << asked.height();
    }
}

// Checks the placement arithmetic first, then a real menu. Each alignment from 0 to 7 maps to an
// anchor point on the 100 × 30 button plus flags saying which menu edges meet that point.
// Alignment 8 has no placement.
TEST_F(ButtonInput, PopupMenuTakesThePressAndShowsAtItsAlignment)
{
    const std::tuple<int, QPoint, int> placements[] = {
        { 0, { 0, 30 }, 0 },
        { 1, { 0, 0 }, TPM_BOTTOMALIGN },
        { 2, { 0, 0 }, TPM_RIGHTALIGN },
        { 3, { 100, 0 }, 0 },
        { 4, { 0, 0 }, TPM_RIGHTALIGN | TPM_BOTTOMALIGN },
        { 5, { 0, 30 }, TPM_RIGHTALIGN },
        { 6, { 100, 0 }, TPM_BOTTOMALIGN },
        { 7, { 100, 30 }, 0 },
    };
    for (const auto &[align, at, flags] : placements) {
        const auto placement = popupMenuPlacement(align, 100, 30);
        ASSERT_TRUE(placement) << align;
        EXPECT_EQ(placement->at, at) << align;
        EXPECT_EQ(placement->flags, flags) << align;
    }
    EXPECT_FALSE(popupMenuPlacement(8, 100, 30));
    // The flags move the menu back by its own size: a 40 × 20 menu anchored at (100, 100) by its
    // right and bottom edges starts at (60, 80).
    EXPECT_EQ(popupMenuTopLeft({ 100, 100 }, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, { 40, 20 }), QPoint(60, 80));

    QMenu menu;
    menu.addAction(QStringLiteral("朗读"));
    menu.addAction(QStringLiteral("停止"));
    button->SetPopupMenu(nullptr);
    button->SetPopupMenu(&menu, 7, 0, 1);
    EXPECT_EQ(menu.defaultAction(), menu.actions().at(1));
    QPoint shownAt;
    // The person closes the menu again.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu, &shownAt] {
        // aboutToShow fires before the menu is on screen, so reading the position and closing are
        // put off to the event loop. Nothing in this test runs that loop, so the timer depends on
        // the loop the button runs while its menu is open.
        QTimer::singleShot(0, &menu, [&menu, &shownAt] {
            shownAt = menu.pos();
            menu.close();
        });
    });
    QSignalSpy clicks(button, &vxbutton::Click);
    QSignalSpy downs(button, &vxbutton::MouseDown);
    mouse(button, QEvent::MouseButtonPress, { 50, 15 });
    mouse(button, QEvent::MouseButtonRelease, { 50, 15 });
    EXPECT_EQ(shownAt, button->mapToGlobal(QPoint(100, 30)));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(downs.count(), 0);

    // With the menu removed, the same press and release click again, which shows that the menu had
    // been taking the press.
    button->UnsetPopupMenu();
    mouse(button, QEvent::MouseButtonPress, { 50, 15 });
    mouse(button, QEvent::MouseButtonRelease, { 50, 15 });
    EXPECT_EQ(clicks.count(), 1);
}

// The button shows its own tooltip window in place of Qt's, so the text set through setToolTip is
// held back while the button is visible and handed back when it is hidden.
TEST_F(ButtonInput, TooltipAppearsWhenHotAndGoesWithTheMouse)
{
    button->setToolTip(QStringLiteral("开始朗读文本"));
    button->setTooltipType(1);
    button->setTooltipTitle(QStringLiteral("朗读"));
    EXPECT_TRUE(button->toolTip().isEmpty()) << "the host's own tooltip is cleared while shown";
    // Looks the window up afresh on each call, because it comes and goes during the test. No
    // pointer to it is kept.
    const auto tip = [this]() -> QWidget * {
        for (QWidget *child : button->findChildren<QWidget *>())
            if (child->windowType() == Qt::ToolTip)
                return child;
        return nullptr;
    };
    mouse(button, QEvent::MouseMove, { 50, 15 });
    // The tooltip may appear after a delay, so this polls with the event loop running. After the
    // leave below, the tooltip must be gone at once, not merely hidden.
    QTRY_VERIFY(tip() && tip()->isVisible());
    EXPECT_LE(tip()->width(), 240);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_EQ(tip(), nullptr);
    button->hide();
    EXPECT_EQ(button->toolTip(), QStringLiteral("开始朗读文本")) << "restored while hidden";
}
