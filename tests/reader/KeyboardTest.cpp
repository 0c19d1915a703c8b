// The reader window from the keyboard: focus moves with Tab, every command has its key.
#include "ReaderWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using platform::CommonDialog;

namespace {

// Gives each test a window that is shown, active and has its focus in the text box. press()
// depends on this, because it sends keys to whatever widget the application reports as focused.
class ReaderKeys : public ReaderWindow
{
protected:
    void SetUp() override
    {
        // Runs first because the lines below already use window and the text box.
        ReaderWindow::SetUp();
        window->show();
        window->activateWindow();
        // Qt reports a focus widget only for the active window, so without this wait press() could
        // be handed a null widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        Maintxt()->setFocus();
    }

    // Sends the key to the widget that has the focus now, not to the text box by name, so a Tab
    // changes where the next key lands. Only the first chord of the sequence is sent; a sequence
    // of two chords would lose its second.
    void press(const QKeySequence &key) const
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key[0].key()), key[0].keyboardModifiers());
    }
};

TEST_F(ReaderKeys, TabLeavesTheTextBoxAndCtrlTabTypesATab)
{
    Maintxt()->setPlainText(QStringLiteral("ab"));
    // An empty selection: the caret stands between a and b. It has to survive the trip of the
    // focus away and back, since the tab typed at the end is expected there, as "a\tb".
    Maintxt()->setSelection(1, 1);
    press(QKeySequence(Qt::Key_Tab));
    EXPECT_NE(QApplication::focusWidget(), Maintxt());
    EXPECT_EQ(Maintxt()->toPlainText(), QStringLiteral("ab"));
    // Qt names Shift+Tab Key_Backtab. It goes to the widget that Tab reached and must lead
    // straight back to the box.
    press(QKeySequence(Qt::SHIFT | Qt::Key_Backtab));
    EXPECT_EQ(QApplication::focusWidget(), Maintxt());
    press(QKeySequence(Qt::CTRL | Qt::Key_Tab));
    EXPECT_EQ(Maintxt()->toPlainText(), QStringLiteral("a\tb"));
}

// Each command's key does what its button does, and the button's tooltip names it.
TEST_F(ReaderKeys, EveryCommandHasItsKey)
{
    useFastEnglishVoice();
    Maintxt()->setFocus();
    // Eighty words, so that speech is still running while pause, resume and stop are pressed.
    const QString text = QStringLiteral("one two three four five six seven eight nine ten ").repeated(8);
    Maintxt()->setPlainText(text);
    QSignalSpy started(voice(), &platform::SpVoice::StartStream);
    QSignalSpy ended(voice(), &platform::SpVoice::EndStream);
    for (const QKeySequence &speak : { QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return) }) {
        SCOPED_TRACE(speak.toString().toStdString());
        // The spy counts over both rounds; without clearing it the second key would never see a
        // count of exactly 1.
        started.clear();
        press(speak);
        ASSERT_TRUE(waitUntil([&] { return started.count() == 1; }));
        press(QKeySequence(Qt::Key_F6));
        EXPECT_TRUE(window->Paused());
        press(QKeySequence(Qt::Key_F6));
        EXPECT_FALSE(window->Paused());
        press(QKeySequence(Qt::Key_Escape));
        ASSERT_TRUE(waitUntil([&] { return !window->Speaking(); }));
    }
    EXPECT_EQ(Maintxt()->toPlainText(), text) << "no key typed into the text";

    const struct
    {
        QKeySequence key;
        CommonDialog::Kind kind;
        const char *button;
    } dialogs[] = {
        { QKeySequence(Qt::CTRL | Qt::Key_O), CommonDialog::Kind::Open, "menuFileOpenText" },
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), CommonDialog::Kind::Open, "menuFileSpeakWave" },
        { QKeySequence(Qt::CTRL | Qt::Key_S), CommonDialog::Kind::Save, "menuFileSaveToWave" },
    };
    for (const auto &d : dialogs) {
        SCOPED_TRACE(d.button);
        // Drops requests recorded earlier, so the single request expected below can only come from
        // this key. The refused answer then ends the dialog without a file being chosen.
        CommonDialog::takeRequests();
        CommonDialog::setNextAnswer({ false });
        press(d.key);
        const QList<CommonDialog::Request> requests = CommonDialog::takeRequests();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests.first().kind, d.kind);
        EXPECT_TRUE(button(d.button)->ToolTip().contains(d.key.toString(QKeySequence::NativeText)))
            << button(d.button)->ToolTip().toStdString();
    }

    // The panel has no check of its own here; its opening is seen as the window growing wider than
    // it was before the key.
    const int closedWidth = window->Width();
    press(QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_TRUE(waitUntil([&] { return window->Width() > closedWidth; })) << "the translation panel opens";
    EXPECT_TRUE(button("SpeakBtn")->ToolTip().contains(QStringLiteral("F5")));
    EXPECT_TRUE(button("StopBtn")->ToolTip().contains(QStringLiteral("Esc")));
}

// Shift+F5 reads from the caret; Ctrl+Shift+V reads the clipboard and leaves the text as it is.
TEST_F(ReaderKeys, ReadsFromTheCaretOrTheClipboard)
{
    useFastEnglishVoice();
    QStringList words;
    QObject::connect(voice(), &platform::SpVoice::Word, window.get(),
        [&](long, const QVariant &, long position, long length) { words << QString::number(position) + u'+' + QString::number(length); });
    QSignalSpy ended(voice(), &platform::SpVoice::EndStream);
    const QString text = QStringLiteral("alpha beta gamma");
    Maintxt()->setPlainText(text);
    // "alpha " is six characters long, so the caret stands just before "beta" and only "beta" and
    // "gamma" may be marked.
    Maintxt()->setSelection(6, 6);
    QStringList marked;
    // Reads the mark while each word is being announced, turning its start and end into the marked
    // text itself.
    QObject::connect(voice(), &platform::SpVoice::Word, window.get(), [&] {
        marked << Maintxt()->toPlainText().mid(Maintxt()->markStart(), Maintxt()->markEnd() - Maintxt()->markStart());
    });
    press(QKeySequence(Qt::SHIFT | Qt::Key_F5));
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
    EXPECT_EQ(marked, QStringList({ "beta", "gamma" }));

    marked.clear();
    // Removes what the first reading may have left, so that a mark found at the end could only
    // come from the clipboard's words.
    Maintxt()->clearMark();
    QApplication::clipboard()->setText(QStringLiteral("delta epsilon"));
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    // The spy is not cleared between the readings, so the second end makes the count 2.
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 2; }));
    // words also runs over both readings: beta and gamma, then delta and epsilon, make at least
    // four.
    EXPECT_GE(words.size(), 4) << "the clipboard's words were spoken";
    EXPECT_EQ(Maintxt()->toPlainText(), text);
    EXPECT_FALSE(Maintxt()->hasMark()) << "nothing of the box is marked for the clipboard's words";
}

// A focus reached with Tab is marked on the skinned buttons; a click keeps their looks.
TEST_F(ReaderKeys, KeyboardFocusIsMarkedOnTheButtons)
{
    controls::vxbutton *speak = button("SpeakBtn");
    // The picture to compare with, taken while the text box still has the focus from SetUp.
    const QImage unfocused = speak->grab().toImage();
    speak->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(speak->grab().toImage(), unfocused) << "focus from the mouse looks as before";
    // The focus must leave the button first: setting it on a widget that already has it sends no
    // new focus event, and the Tab reason would go unseen.
    Maintxt()->setFocus();
    speak->setFocus(Qt::TabFocusReason);
    EXPECT_NE(speak->grab().toImage(), unfocused) << "focus from the keyboard is marked";
    speak->clearFocus();
    EXPECT_EQ(speak->grab().toImage(), unfocused);
}

} // namespace
