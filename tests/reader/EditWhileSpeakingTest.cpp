#include "ReaderWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

namespace {

const QString Text = QStringLiteral(
    "One two three four five six seven eight nine ten. Eleven twelve thirteen fourteen fifteen "
    "sixteen. Seventeen eighteen nineteen twenty.");

class EditWhileSpeaking : public ReaderWindow
{
protected:
    // The words marked from now on, as the box shows them.
    QStringList marked;
    QMetaObject::Connection watch;

    void SetUp() override
    {
        ReaderWindow::SetUp();
        watch = QObject::connect(voice(), &platform::SpVoice::Word, window.get(), [this] {
            marked << Maintxt()->toPlainText().mid(
                Maintxt()->markStart(), Maintxt()->markEnd() - Maintxt()->markStart());
        });
    }

    bool waitForWords(int count)
    {
        const qsizetype until = marked.size() + count;
        return waitUntil([&] { return marked.size() >= until; });
    }
};

// What a person types, pastes or undoes while the text is read lands where they put it, and
// nowhere else; the mark goes on from word to word of the text around their edit.
TEST_F(EditWhileSpeaking, EditsChangeOnlyWhatThePersonTouched)
{
    // A case is a person's steps; a word is spoken between each two, as it is when a person
    // types at their own pace.
    using Step = std::function<void(textbox::TextBox *)>;
    struct Case
    {
        const char *name;
        QList<Step> steps;
        QString expected;
    };
    const auto keys = [](const QList<QKeySequence> &sequence) {
        return [sequence](textbox::TextBox *box) {
            for (const QKeySequence &key : sequence)
                QTest::keyClick(box, Qt::Key(key[0].key()), key[0].keyboardModifiers());
        };
    };
    const auto type = [](const QString &text) {
        return [text](textbox::TextBox *box) { QTest::keyClicks(box, text); };
    };
    const auto caret = [](qsizetype anchor, qsizetype position) {
        return [anchor, position](textbox::TextBox *box) { box->setSelection(anchor, position); };
    };
    const qsizetype twenty = Text.indexOf(QStringLiteral("twenty"));
    const qsizetype firstEnd = Text.indexOf(u'.') + 1;
    const Step backspace = keys({ QKeySequence(Qt::Key_Backspace) });
    const Case cases[] = {
        { "typed at the end",
            { keys({ QKeySequence(Qt::CTRL | Qt::Key_End) }), type(QStringLiteral(" INSERTED")),
                type(QStringLiteral(" TEXT")) },
            Text + QStringLiteral(" INSERTED TEXT") },
        { "typed at the start",
            { keys({ QKeySequence(Qt::CTRL | Qt::Key_Home) }), type(QStringLiteral("Start")),
                type(QStringLiteral(": ")) },
            QStringLiteral("Start: ") + Text },
        { "a selection replaced by a paste",
            { [](textbox::TextBox *) { QApplication::clipboard()->setText(QStringLiteral("TWENTY-ONE")); },
                caret(twenty, twenty + 6), keys({ QKeySequence(Qt::CTRL | Qt::Key_V) }) },
            QString(Text).replace(QStringLiteral("twenty"), QStringLiteral("TWENTY-ONE")) },
        { "typed, then undone",
            { caret(firstEnd, firstEnd), type(QStringLiteral(" Nothing")),
                keys({ QKeySequence(Qt::CTRL | Qt::Key_Z) }) },
            Text },
        { "a word deleted one key at a time", { caret(4, 4), backspace, backspace, backspace, backspace },
            Text.mid(4) },
    };
    const QStringList words = QString(Text).remove(u'.').split(u' ');
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Maintxt()->setPlainText(Text);
        ASSERT_TRUE(speakAndWaitForStart());
        ASSERT_TRUE(waitForWords(2));
        for (const Step &step : c.steps) {
            step(Maintxt());
            marked.clear();
            ASSERT_TRUE(waitForWords(1)) << "the speech goes on";
        }
        EXPECT_EQ(Maintxt()->toPlainText(), c.expected);
        for (const QString &word : marked)
            EXPECT_TRUE(words.contains(word)) << "marked " << qPrintable(word);
        click("StopBtn");
        ASSERT_TRUE(voice()->WaitUntilDone(10000));
        EXPECT_EQ(Maintxt()->toPlainText(), c.expected) << "after the speech";
    }
}

// With a selection, Speak reads the selection and marks its words in place; the selection stays.
TEST_F(EditWhileSpeaking, SpeakReadsTheSelection)
{
    useFastEnglishVoice();
    const QString text = QStringLiteral("alpha beta gamma delta");
    Maintxt()->setPlainText(text);
    Maintxt()->setSelection(6, 16);
    QSignalSpy ended(voice(), &platform::SpVoice::EndStream);
    click("SpeakBtn");
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
    EXPECT_EQ(marked, QStringList({ "beta", "gamma" }));
    EXPECT_EQ(Maintxt()->anchorPosition(), 6);
    EXPECT_EQ(Maintxt()->cursorPosition(), 16);
}

} // namespace
