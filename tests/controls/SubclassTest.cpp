/*
 * Tests two helpers that put themselves in front of a window's procedure and report chosen
 * messages to an owner before the original procedure, after it, or both. The windows here answer
 * WM_USER with 42, and the owners log their callbacks, so a test can tell from the result, the log
 * and the count of original calls which way a message went. FrameSubclasser reports misuse in
 * message boxes, which the fixture records, and may free a window's block later than the call that
 * ends subclassing, which liveBlocks() makes visible. ButtonSubclasser keeps numbered, reusable
 * records and throws SubclassError instead.
 */
#include "MessageBoxRecorder.h"

#include <ButtonSubclasser.h>
#include <FrameSubclasser.h>
#include <QWidget>
#include <WindowMessages.h>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace controls;

namespace {

constexpr UINT WM_USER = 0x400;

struct Call
{
    // True for a callback made ahead of the original procedure, false for one made after it.
    bool before;
    UINT msg;
    // The result as it stood when the callback was entered: in an after call this is the original
    // procedure's answer.
    LRESULT result;
};

class Owner : public SubclassOwner
{
public:
    QString subclassClassName() const override { return QStringLiteral("vxForms"); }
    void SubclassCallback(int, bool before, bool &handled, LRESULT &result, HWND hWnd, UINT msg, WPARAM,
        LPARAM, std::int32_t &) override
    {
        // Logged before react runs, so the entry holds what the helper passed in and not what the
        // test's reaction made of it.
        calls.push_back({ before, msg, result });
        // Calling an empty std::function throws, and most tests leave react unset.
        if (react)
            react(before, handled, result, hWnd);
    }
    void subclassFailure(const QString &, const QString &) override { }

    std::vector<Call> calls;
    std::function<void(bool, bool &, LRESULT &, HWND)> react;
};

// A window whose own procedure answers WM_USER with 42 and counts its calls.
struct TestWindow
{
    TestWindow()
    {
        hWnd = platform::windowHandle(&widget);
        // Installed before a helper subclasses the window, so this is the procedure the helper
        // finds and treats as the original. The lambda holds this, so the object must stay where
        // it was built.
        platform::setWindowProc(hWnd, [this](HWND, UINT msg, WPARAM, LPARAM) {
            ++originalCalls;
            return msg == WM_USER ? 42 : 0;
        });
    }
    QWidget widget;
    HWND hWnd = 0;
    int originalCalls = 0;
};

class FrameHelper : public ::testing::Test
{
protected:
    // An empty string when no box was shown makes a comparison fail cleanly; last() on an empty
    // list is not allowed.
    QString lastBoxText() const { return boxes.boxes.isEmpty() ? QString() : boxes.boxes.last().text; }
    QString lastBoxTitle() const { return boxes.boxes.isEmpty() ? QString() : boxes.boxes.last().title; }

    // Members are destroyed in reverse order, so the recorder, declared first, still answers boxes
    // while the window and the owner go away.
    MessageBoxRecorder boxes;
    Owner owner;
    TestWindow window;
};

} // namespace

TEST_F(FrameHelper, AfterMessageSeesAndReturnsOriginalResult)
{
    FrameSubclasser helper(owner);
    ASSERT_TRUE(helper.sc_Subclass(window.hWnd));
    // The callback must run after the original has answered, so its logged result is 42, and as it
    // changes nothing the sender gets 42 as well.
    helper.sc_AddMsg(window.hWnd, WM_USER, MSG_AFTER);
    EXPECT_EQ(platform::sendMessage(window.hWnd, WM_USER, 0, 0), 42);
    ASSERT_EQ(owner.calls.size(), 1u);
    EXPECT_FALSE(owner.calls[0].before);
    EXPECT_EQ(owner.calls[0].result, 42);
    // An unregistered message goes straight to the original procedure.
    platform::sendMessage(window.hWnd, WM_USER + 1, 0, 0);
    EXPECT_EQ(owner.calls.size(), 1u);
    // One call for WM_USER and one for the unregistered message.
    EXPECT_EQ(window.originalCalls, 2);
    // Asks the original procedure directly and returns its answer.
    EXPECT_EQ(helper.sc_CallOriginal(window.hWnd, WM_USER, 0, 0), 42);
    EXPECT_TRUE(boxes.boxes.isEmpty());
}

TEST_F(FrameHelper, HandledBeforeMessageSkipsOriginalAndAfter)
{
    FrameSubclasser helper(owner);
    ASSERT_TRUE(helper.sc_Subclass(window.hWnd));
    // The window is registered for both times, yet a before call that sets handled ends the
    // processing: the sender gets 7, the original is not run, and the single logged call is the
    // before one.
    helper.sc_AddMsg(window.hWnd, ALL_MESSAGES, MSG_BEFORE | MSG_AFTER);
    owner.react = [](bool before, bool &handled, LRESULT &result, HWND) {
        if (before) {
            handled = true;
            result = 7;
        }
    };
    EXPECT_EQ(platform::sendMessage(window.hWnd, WM_USER, 0, 0), 7);
    EXPECT_EQ(window.originalCalls, 0);
    EXPECT_EQ(owner.calls.size(), 1u);
}

TEST_F(FrameHelper, SecondSubclassIsRefusedAndFirstKeepsWorking)
{
    FrameSubclasser helper(owner);
    ASSERT_TRUE(helper.sc_Subclass(window.hWnd));
    helper.sc_AddMsg(window.hWnd, WM_USER);
    // Taken after the first subclassing, so an unchanged count shows that the refused second
    // attempt left no block behind.
    const int blocks = FrameSubclasser::liveBlocks();
    EXPECT_FALSE(helper.sc_Subclass(window.hWnd));
    EXPECT_EQ(lastBoxText(), "Window handle is already subclassed.");
    EXPECT_EQ(lastBoxTitle(), "Error in vxForms.sc_Subclass");
    EXPECT_EQ(FrameSubclasser::liveBlocks(), blocks);
    EXPECT_EQ(platform::sendMessage(window.hWnd, WM_USER, 0, 0), 42);
    // One callback, not two: the refused attempt did not put a second layer in front of the
    // window.
    EXPECT_EQ(owner.calls.size(), 1u);
}

TEST_F(FrameHelper, MisuseReports)
{
    FrameSubclasser helper(owner);
    struct Case
    {
        std::function<void()> misuse;
        const char *title;
        const char *text;
    };
    // Creating a widget, taking its handle and deleting it gives a handle that no longer belongs
    // to a window.
    auto *gone = new QWidget;
    const HWND dead = platform::windowHandle(gone);
    delete gone;
    // The order matters. The first case needs a helper that has not subclassed anything yet, and
    // the last two need one that has, because the same kind of call then reports another text.
    const Case cases[] = {
        { [&] { helper.sc_AddMsg(window.hWnd, WM_USER); }, "Error in vxForms.zMap_hWnd",
            "Subclassing hasn't been started." },
        { [&] { helper.sc_UnSubclass(window.hWnd); }, "Error in vxForms.sc_UnSubclass",
            "Window handle isn't subclassed." },
        { [&] { EXPECT_FALSE(helper.sc_Subclass(dead)); }, "Error in vxForms.sc_Subclass",
            "Invalid window handle." },
        { [&] { EXPECT_FALSE(helper.sc_Subclass(window.hWnd, 0, 2)); }, "Error in vxForms.sc_Subclass",
            "Callback method not found." },
        { [&] { helper.sc_AddMsg(dead, WM_USER); }, "Error in vxForms.zMap_hWnd",
            "Window handle isn't subclassed." },
        { [&] { EXPECT_EQ(helper.sc_UserParam(dead), 0); }, "Error in vxForms.zMap_hWnd",
            "Window handle isn't subclassed." },
    };
    for (const Case &c : cases) {
        // Compared after the call, so a misuse must show exactly one box, neither none nor two.
        const qsizetype before = boxes.boxes.size();
        c.misuse();
        ASSERT_EQ(boxes.boxes.size(), before + 1) << c.text;
        EXPECT_EQ(lastBoxTitle(), c.title);
        EXPECT_EQ(lastBoxText(), c.text);
        EXPECT_EQ(boxes.boxes.last().icon, QMessageBox::Warning);
        // Wrapped in std::string because comparing two char pointers would compare addresses, not
        // text.
        if (c.text == std::string("Invalid window handle.")) {
            EXPECT_EQ(FrameSubclasser::liveBlocks(), 0);
        }
        if (c.text == std::string("Callback method not found.")) {
            // Starts subclassing between the fourth and fifth case. From here on the dead handle
            // is reported as not subclassed, where before it would have been that subclassing
            // hasn't been started.
            ASSERT_TRUE(helper.sc_Subclass(window.hWnd));
        }
    }
}

TEST_F(FrameHelper, MessageTableSlots)
{
    FrameSubclasser helper(owner);
    ASSERT_TRUE(helper.sc_Subclass(window.hWnd));
    // Fills the table to its last slot. With no time given the messages go into the after table;
    // the before table is still empty further down.
    for (int i = 0; i < MSG_ENTRIES; ++i)
        helper.sc_AddMsg(window.hWnd, 1000 + i);
    helper.sc_AddMsg(window.hWnd, 1000);
    EXPECT_TRUE(boxes.boxes.isEmpty()) << "a message already registered is no overflow";

    helper.sc_AddMsg(window.hWnd, 2000);
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(lastBoxTitle(), "Error in vxForms.zAddMsg");
    EXPECT_EQ(lastBoxText(),
        "Message table overflow. Either increase the value of Const MSG_ENTRIES or use "
        "ALL_MESSAGES instead of specific message values.");
    MessageTable table = helper.messageTable(window.hWnd, MSG_AFTER);
    // Element 0 holds the number of slots in use and the messages start at index 1, so the search
    // for 2000 skips the first element.
    EXPECT_EQ(table[0], MSG_ENTRIES);
    EXPECT_EQ(std::count(table.begin() + 1, table.end(), 2000), 0);

    // A slot freed by sc_DelMsg is reused.
    helper.sc_DelMsg(window.hWnd, 1005);
    helper.sc_AddMsg(window.hWnd, 2000);
    table = helper.messageTable(window.hWnd, MSG_AFTER);
    EXPECT_EQ(table[0], MSG_ENTRIES);
    // Message 1000 + i went into index i + 1, so 1005 was at index 6 and 2000 takes its place,
    // while the count stays at MSG_ENTRIES.
    EXPECT_EQ(table[6], 2000);
    EXPECT_EQ(helper.messageTable(window.hWnd, MSG_BEFORE)[0], 0);

    // 512 is 200 in hexadecimal, which is how the box shows it. The message was not registered, so
    // the table stays as it is.
    helper.sc_DelMsg(window.hWnd, 512);
    EXPECT_EQ(lastBoxTitle(), "Error in vxForms.zDelMsg");
    EXPECT_EQ(lastBoxText(), "Message &H200 not found in table.");

    // Deleting ALL_MESSAGES empties the table in one step, after which message 1000 no longer
    // reaches the owner.
    helper.sc_DelMsg(window.hWnd, ALL_MESSAGES);
    EXPECT_EQ(helper.messageTable(window.hWnd, MSG_AFTER)[0], 0);
    platform::sendMessage(window.hWnd, 1000, 0, 0);
    EXPECT_TRUE(owner.calls.empty());

    helper.sc_AddMsg(window.hWnd, ALL_MESSAGES);
    helper.sc_AddMsg(window.hWnd, 3000);
    // ALL_MESSAGES takes the place of the count in element 0. Adding a single message after it
    // must not overwrite it, or the window would fall back to a list.
    EXPECT_EQ(helper.messageTable(window.hWnd, MSG_AFTER)[0], ALL_MESSAGES);
}

TEST_F(FrameHelper, UserParam)
{
    FrameSubclasser helper(owner);
    // The second argument is the starting user parameter. sc_UserParam with the handle alone reads
    // it and with a value replaces it; negative numbers are kept.
    ASSERT_TRUE(helper.sc_Subclass(window.hWnd, 11));
    EXPECT_EQ(helper.sc_UserParam(window.hWnd), 11);
    helper.sc_UserParam(window.hWnd, -3);
    EXPECT_EQ(helper.sc_UserParam(window.hWnd), -3);
}

TEST_F(FrameHelper, UnsubclassReleasesOnNextMessage)
{
    // A baseline instead of an assumed zero, so the test counts its own block alone.
    const int blocks = FrameSubclasser::liveBlocks();
    FrameSubclasser helper(owner);
    ASSERT_TRUE(helper.sc_Subclass(window.hWnd));
    helper.sc_AddMsg(window.hWnd, WM_USER);
    helper.sc_UnSubclass(window.hWnd);
    // Ending the subclassing does not free the block. The next message still passes through it,
    // gets the original's 42 without a callback, and releases it on the way.
    EXPECT_EQ(FrameSubclasser::liveBlocks(), blocks + 1);
    EXPECT_EQ(platform::sendMessage(window.hWnd, WM_USER, 0, 0), 42);
    EXPECT_EQ(FrameSubclasser::liveBlocks(), blocks);
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_EQ(platform::sendMessage(window.hWnd, WM_USER, 0, 0), 42);
    // The window can be subclassed again.
    EXPECT_TRUE(helper.sc_Subclass(window.hWnd));
}

TEST_F(FrameHelper, UnsubclassInsideCallbackKeepsRunningTrampoline)
{
    const int blocks = FrameSubclasser::liveBlocks();
    FrameSubclasser helper(owner);
    ASSERT_TRUE(helper.sc_Subclass(window.hWnd));
    helper.sc_AddMsg(window.hWnd, WM_USER, MSG_BEFORE | MSG_AFTER);
    owner.react = [&helper](bool before, bool &, LRESULT &, HWND hWnd) {
        // Waits for the after call, so the request comes while the block is running and the
        // original has already answered.
        if (!before)
            helper.sc_UnSubclass(hWnd);
    };
    EXPECT_EQ(platform::sendMessage(window.hWnd, WM_USER, 0, 0), 42);
    EXPECT_EQ(owner.calls.size(), 2u);
    // The request came too late for this message to release the block; the next one does, without
    // reaching the owner.
    EXPECT_EQ(FrameSubclasser::liveBlocks(), blocks + 1);
    EXPECT_EQ(platform::sendMessage(window.hWnd, WM_USER, 0, 0), 42);
    EXPECT_EQ(owner.calls.size(), 2u);
    EXPECT_EQ(FrameSubclasser::liveBlocks(), blocks);
}

TEST_F(FrameHelper, NestedMessageDefersReleaseToOutermostCall)
{
    const int blocks = FrameSubclasser::liveBlocks();
    FrameSubclasser helper(owner);
    // The original procedure sends a nested message, during which the window is unsubclassed.
    bool nested = false;
    // Replaces the fixture's procedure before subclassing, so the helper takes this one as the
    // original. Its nested message runs through the block a second time while the first pass is
    // still waiting.
    platform::setWindowProc(window.hWnd, [&](HWND h, UINT msg, WPARAM, LPARAM) {
        if (msg == WM_USER && !nested) {
            nested = true;
            platform::sendMessage(h, WM_USER + 1, 0, 0);
            // The nested call, in which the window was unsubclassed, has returned, but the outer
            // call is still inside the block, so it must not be freed yet.
            EXPECT_EQ(FrameSubclasser::liveBlocks(), blocks + 1);
        }
        return 5;
    });
    ASSERT_TRUE(helper.sc_Subclass(window.hWnd));
    helper.sc_AddMsg(window.hWnd, WM_USER + 1, MSG_BEFORE);
    owner.react = [&helper](bool, bool &, LRESULT &, HWND hWnd) { helper.sc_UnSubclass(hWnd); };
    EXPECT_EQ(platform::sendMessage(window.hWnd, WM_USER, 0, 0), 5);
    // Freed when the outer call ends, with no further message needed, because the request came
    // before that call's original procedure had returned.
    EXPECT_EQ(FrameSubclasser::liveBlocks(), blocks);
}

TEST_F(FrameHelper, UnsubclassAllRestoresEveryWindow)
{
    TestWindow second;
    {
        FrameSubclasser helper(owner);
        ASSERT_TRUE(helper.sc_Subclass(window.hWnd));
        ASSERT_TRUE(helper.sc_Subclass(second.hWnd));
        helper.sc_AddMsg(window.hWnd, WM_USER);
        helper.sc_AddMsg(second.hWnd, WM_USER);
        helper.sc_UnSubclassAll();
        // After sc_UnSubclassAll the helper is back in its starting state and reports the same
        // text as one that has not been used.
        helper.sc_AddMsg(window.hWnd, WM_USER);
        EXPECT_EQ(lastBoxText(), "Subclassing hasn't been started.");
    }
    // The helper no longer exists here, so these messages must be answered without touching it.
    EXPECT_EQ(platform::sendMessage(window.hWnd, WM_USER, 0, 0), 42);
    EXPECT_EQ(platform::sendMessage(second.hWnd, WM_USER, 0, 0), 42);
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_EQ(FrameSubclasser::liveBlocks(), 0);
}

namespace {

class ButtonOwner : public WindowSubclassOwner
{
public:
    void Subclass_WndProc(
        bool before, bool &, LRESULT &result, HWND &, UINT &msg, WPARAM &wParam, LPARAM &) override
    {
        calls.push_back({ before, msg, result });
        if (before)
            wParam = 99;
    }
    std::vector<Call> calls;
};

} // namespace

TEST(ButtonHelper, ListsGrowInOrderAndFreeSlots)
{
    ButtonOwner owner;
    ButtonSubclasser helper(owner);
    TestWindow window;
    EXPECT_EQ(helper.SubclassWindow(window.hWnd), 0);
    // 794 comes twice and is stored once, so three slots are used, in the order of arrival.
    for (UINT msg : { 675, 794, 21, 794 })
        helper.AddWindowMsg(window.hWnd, msg, WINDOW_MSG_AFTER);
    // A reference into the live trampoline, so the later checks see the changes without fetching
    // the list again.
    const MessageList &after = helper.entries()[0].trampoline->after;
    EXPECT_EQ(after.count(), 3);
    EXPECT_EQ(after.slots(), (std::vector<std::int32_t> { 675, 794, 21 }));
    EXPECT_EQ(helper.entries()[0].trampoline->before.count(), 0);
    helper.DelWindowMsg(window.hWnd, 21, WINDOW_MSG_AFTER);
    // A deleted message leaves a zero in its slot and the others keep their places. The next
    // message, 512, fills that zero instead of lengthening the list.
    EXPECT_EQ(after.slots(), (std::vector<std::int32_t> { 675, 794, 0 }));
    helper.AddWindowMsg(window.hWnd, 512, WINDOW_MSG_AFTER);
    EXPECT_EQ(after.slots(), (std::vector<std::int32_t> { 675, 794, 512 }));
}

TEST(ButtonHelper, WhenBitsReadAfterFirst)
{
    ButtonOwner owner;
    ButtonSubclasser helper(owner);
    TestWindow window;
    std::vector<WPARAM> seenWParam;
    platform::setWindowProc(window.hWnd, [&seenWParam](HWND, UINT msg, WPARAM wParam, LPARAM) {
        seenWParam.push_back(wParam);
        return msg == WM_USER ? 42 : 0;
    });
    helper.SubclassWindow(window.hWnd);
    helper.AddWindowMsg(window.hWnd, WM_USER, WINDOW_MSG_AFTER);
    EXPECT_EQ(platform::sendMessage(window.hWnd, WM_USER, 1, 0), 42);
    ASSERT_EQ(owner.calls.size(), 1u);
    EXPECT_FALSE(owner.calls[0].before);
    EXPECT_EQ(owner.calls[0].result, 42);

    helper.AddWindowMsg(window.hWnd, WM_USER, WINDOW_MSG_BEFORE);
    platform::sendMessage(window.hWnd, WM_USER, 1, 0);
    // Entry 0 is the after call of the first message, so entry 1 is the before call of the second.
    EXPECT_TRUE(owner.calls[1].before);
    EXPECT_EQ(seenWParam.back(), 99) << "a before call may change the parameters";
}

TEST(ButtonHelper, RecordsAreReusedAndReleasedAtOnce)
{
    ButtonOwner owner;
    ButtonSubclasser helper(owner);
    TestWindow first;
    TestWindow second;
    EXPECT_EQ(helper.SubclassWindow(first.hWnd), 0);
    EXPECT_EQ(helper.SubclassWindow(second.hWnd), 1);
    EXPECT_EQ(helper.FindSubclassIndex(second.hWnd, false), 1);
    helper.AddWindowMsg(first.hWnd, ALL_MESSAGES);
    helper.UnsubclassWindow(first.hWnd);
    EXPECT_EQ(helper.FindSubclassIndex(first.hWnd, false), -1);
    // With handle 0 and true the search looks for a free record. Record 0 is free at once, without
    // waiting for another message, and the third window then gets it.
    EXPECT_EQ(helper.FindSubclassIndex(0, true), 0);
    platform::sendMessage(first.hWnd, WM_USER, 0, 0);
    EXPECT_TRUE(owner.calls.empty());
    TestWindow third;
    EXPECT_EQ(helper.SubclassWindow(third.hWnd), 0);
    EXPECT_THROW(helper.AddWindowMsg(first.hWnd, WM_USER), SubclassError);
    helper.UnsubclassAllWindows();
    // Both records are free now and the search gives 1, so it does not hand out the lowest free
    // record first.
    EXPECT_EQ(helper.FindSubclassIndex(0, true), 1);
}
