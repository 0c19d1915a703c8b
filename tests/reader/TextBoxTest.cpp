// The main text box as a person uses it: keys, input methods, mouse, clipboard, scrolling.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextCharFormat>
#include <gtest/gtest.h>
#include <textbox/TextBox.h>
#include <textbox/TextContent.h>
#include <textbox/TextEdits.h>

using textbox::TextBox;

namespace {

// Gives each test a new box, shown and focused, since GoogleTest builds the fixture again for
// every test. The helpers find positions on screen through the input method's cursor rectangle, so
// they need no access to the box's layout.
class TextBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A small fixed size, so that a long text is sure to need scrolling.
        box.resize(300, 200);
        box.show();
        box.activateWindow();
        box.setFocus();
        // Geometry and grabbed pixels count only once the window is on screen. A fatal failure in
        // SetUp also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    }

    // Where the box draws the cursor for a position, in the viewport.
    QPoint pointOf(qsizetype position)
    {
        // The cursor is really moved there, so a caller that cares about the selection must set it
        // again afterwards.
        box.setSelection(position, position);
        const QRect rect = box.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The rectangle is in the box's coordinates and mouse events go to the viewport, hence the
        // subtraction. One pixel to the right puts the point just past the boundary, on the near
        // side of the next character.
        return rect.center() - box.viewport()->pos() + QPoint(1, 0);
    }

    // True only if the cursor is at this position and its whole rectangle lies within the
    // viewport. Unlike pointOf, it moves nothing, so it reports where the box itself scrolled to.
    bool shown(qsizetype position)
    {
        const QRect rect = box.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QRect viewport(box.viewport()->pos(), box.viewport()->size());
        return box.cursorPosition() == position && viewport.contains(rect);
    }

    // The share of the viewport's pixels in the selection's colour.
    int selectedPixels()
    {
        const QImage image = box.viewport()->grab().toImage();
        // The result is a number of pixels, and only exact matches count: pixels where a glyph
        // covers or blends with the highlight are left out.
        const QRgb highlight = box.palette().color(QPalette::Highlight).rgb();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == highlight;
        }
        return count;
    }

    // Tests send keys to the box itself but mouse and wheel events to its viewport.
    TextBox box;
};

// Each case sets a text and a cursor, sends real key events and compares both text and cursor.
// Positions are UTF-16 units: in the Backspace case the emoji takes units 1 and 2, so the cursor
// at 3 stands right after it and ends at 1.
TEST_F(TextBoxTest, KeysTypeDeleteAndMoveAsInAPlainTextBox)
{
    struct Case
    {
        const char *name;
        QString before;
        qsizetype cursor;
        // Gets the box as a plain QWidget, so a case can act on it only through events and not
        // through the text box's own methods.
        std::function<void(QWidget *)> keys;
        QString after;
        qsizetype cursorAfter;
    };
    const Case cases[] = {
        { "typing", QStringLiteral("ab"), 1, [](QWidget *w) { QTest::keyClicks(w, QStringLiteral("xy")); },
            QStringLiteral("axyb"), 3 },
        { "Enter makes a line break", QStringLiteral("ab"), 1,
            [](QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }, QStringLiteral("a\nb"), 2 },
        { "Ctrl+Tab types a tab", QStringLiteral("ab"), 1,
            [](QWidget *w) { QTest::keyClick(w, Qt::Key_Tab, Qt::ControlModifier); }, QStringLiteral("a\tb"), 2 },
        { "Backspace over a character outside the BMP", QStringLiteral("a\U0001F600b"), 3,
            [](QWidget *w) { QTest::keyClick(w, Qt::Key_Backspace); }, QStringLiteral("ab"), 1 },
        { "Delete a letter with its mark", QStringLiteral("ae\u0301b"), 1,
            [](QWidget *w) { QTest::keyClick(w, Qt::Key_Delete); }, QStringLiteral("ab"), 1 },
        { "Delete the line break", QStringLiteral("a\nb"), 1,
            [](QWidget *w) { QTest::keyClick(w, Qt::Key_Delete); }, QStringLiteral("ab"), 1 },
        { "Ctrl+Backspace removes a word", QStringLiteral("one two"), 7,
            [](QWidget *w) { QTest::keyClick(w, Qt::Key_Backspace, Qt::ControlModifier); },
            QStringLiteral("one "), 4 },
        { "arrows then typing", QStringLiteral("ab\ncd"), 0,
            [](QWidget *w) {
                // Down goes from 0 to 3, the start of the second line, and Right to 4, so the
                // typed character lands between c and d and leaves the cursor at 5.
                QTest::keyClick(w, Qt::Key_Down);
                QTest::keyClick(w, Qt::Key_Right);
                QTest::keyClicks(w, QStringLiteral("!"));
            },
            QStringLiteral("ab\nc!d"), 5 },
        { "Home and End", QStringLiteral("ab\ncd"), 4,
            [](QWidget *w) {
                // From 4, Home goes to 3 and not to 0: it stops at the start of the cursor's own
                // line. End then goes behind d, at 6 after the first typed character.
                QTest::keyClick(w, Qt::Key_Home);
                QTest::keyClicks(w, QStringLiteral("<"));
                QTest::keyClick(w, Qt::Key_End);
                QTest::keyClicks(w, QStringLiteral(">"));
            },
            QStringLiteral("ab\n<cd>"), 7 },
        { "Shift+arrows select, typing replaces", QStringLiteral("abcd"), 1,
            [](QWidget *w) {
                // Two steps select units 1 to 3, the letters b and c, which the typed X replaces.
                QTest::keyClick(w, Qt::Key_Right, Qt::ShiftModifier);
                QTest::keyClick(w, Qt::Key_Right, Qt::ShiftModifier);
                QTest::keyClicks(w, QStringLiteral("X"));
            },
            QStringLiteral("aXd"), 2 },
        { "Ctrl+A then Delete", QStringLiteral("ab\ncd"), 2,
            [](QWidget *w) {
                // The selection has to cover the line break too, or something would be left after
                // Delete.
                QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(w, Qt::Key_Delete);
            },
            QString(), 0 },
        { "Ctrl+End", QStringLiteral("ab\ncd"), 0,
            [](QWidget *w) {
                QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClicks(w, QStringLiteral("e"));
            },
            QStringLiteral("ab\ncde"), 6 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One box serves all cases. The text is set before the cursor because the cursor position
        // refers to the new text.
        box.setPlainText(c.before);
        box.setSelection(c.cursor, c.cursor);
        c.keys(&box);
        EXPECT_EQ(box.toPlainText(), c.after);
        EXPECT_EQ(box.cursorPosition(), c.cursorAfter);
    }
}

TEST_F(TextBoxTest, UndoTakesBackTypingInOneStepAndRedoMakesItAgain)
{
    box.setPlainText(QStringLiteral("start "));
    box.setSelection(6, 6);
    // Four key presses that have to form a single undo step.
    QTest::keyClicks(&box, QStringLiteral("word"));
    // Selects the first word, so that Delete makes a second step, apart from the typing.
    box.setSelection(0, 5);
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.toPlainText(), QStringLiteral(" word"));
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("start word"));
    // Undo brings back the selection as it was before the deletion, not just the text.
    EXPECT_EQ(box.selectedText(), QStringLiteral("start"));
    // Takes back all four typed letters at once.
    box.undo();
    EXPECT_EQ(box.toPlainText(), QStringLiteral("start "));
    // Nothing is left to undo, so this call must change nothing; setting the text was not recorded
    // as a step.
    box.undo();
    EXPECT_EQ(box.toPlainText(), QStringLiteral("start ")) << "setPlainText starts a new history";
    // Two calls for two steps: the first types the word again, the second repeats the deletion.
    box.redo();
    box.redo();
    EXPECT_EQ(box.toPlainText(), QStringLiteral(" word"));
}

TEST_F(TextBoxTest, ClipboardCopiesCutsAndPastesExactText)
{
    box.setPlainText(QStringLiteral("one\r\ntwo three"));
    // The \r\n counts as one unit once it is in the box, so 2 to 7 covers e, the line break and
    // the word two.
    box.setSelection(2, 7);
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("e\ntwo"));
    // Copying must have left the selection in place, since cutting works on the same one.
    QTest::keyClick(&box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("on three"));
    // The pasted \r\n becomes one unit as well: three units go in at 2, which puts the cursor at
    // 5.
    QGuiApplication::clipboard()->setText(QStringLiteral("A\r\nB"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("onA\nB three"));
    EXPECT_EQ(box.cursorPosition(), 5);
}

// A Chinese input method shows its composition at the cursor, outside the text, then commits.
TEST_F(TextBoxTest, InputMethodComposesAtTheCursorAndCommits)
{
    box.setPlainText(QStringLiteral("你好世界"));
    box.setSelection(2, 2);
    // Created after the text is set, so it counts only changes made by the composition.
    QSignalSpy changed(&box, &TextBox::textChanged);
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    // The five letters are underlined and the cursor stands behind them at 5; a length of 1 makes
    // it visible, where 0 would hide it.
    QInputMethodEvent compose(QStringLiteral("zhong"),
        { { QInputMethodEvent::TextFormat, 0, 5, underline }, { QInputMethodEvent::Cursor, 5, 1, {} } });
    QApplication::sendEvent(&box, &compose);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("你好世界"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(box.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("你好世界"));
    // The input method is told the position in the real text, 2, without the five composed
    // letters.
    EXPECT_EQ(box.inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
    // Kept for comparison with the cursor's place after the commit.
    const QRect composing = box.inputMethodQuery(Qt::ImCursorRectangle).toRect();

    // The event has no preedit text, so it ends the composition as well as inserting the
    // character.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("中"));
    QApplication::sendEvent(&box, &commit);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("你好中世界"));
    EXPECT_EQ(box.cursorPosition(), 3);
    // Before the commit two characters and five Latin letters stood left of the cursor; afterwards
    // only three characters do, which is narrower.
    EXPECT_LT(box.inputMethodQuery(Qt::ImCursorRectangle).toRect().x(), composing.x())
        << "the cursor stood after the composition";

    QInputMethodEvent replace;
    // The start is relative to the cursor: from 3, -1 with length 1 covers 2 to 3, the character
    // just committed.
    replace.setCommitString(QStringLiteral("国"), -1, 1);
    QApplication::sendEvent(&box, &replace);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("你好国世界"));
    // The removal and the insertion are one step, so a single undo restores the old character.
    box.undo();
    EXPECT_EQ(box.toPlainText(), QStringLiteral("你好中世界"));
}

// The cursor position must be relative to the piece handed out, not to the whole text: 2000000
// would lie far outside a piece of at most 8192 units.
TEST_F(TextBoxTest, InputMethodSeesAPieceOfALongTextAroundTheCursor)
{
    box.setPlainText(QString(3000000, u'x'));
    box.setSelection(2000000, 2000000);
    const QString around = box.inputMethodQuery(Qt::ImSurroundingText).toString();
    const int cursor = box.inputMethodQuery(Qt::ImCursorPosition).toInt();
    EXPECT_LE(around.size(), 8192);
    EXPECT_GT(cursor, 0);
    EXPECT_LE(cursor, around.size());
    EXPECT_TRUE(shown(2000000));
}

TEST_F(TextBoxTest, MouseClicksDragsAndDoubleClicksSelect)
{
    box.setPlainText(QStringLiteral("alpha beta gamma\ndelta epsilon"));
    // Position 7 lies between b and e of beta, and 20 behind del in the second line.
    const QPoint beta = pointOf(7);
    const QPoint delta = pointOf(20);
    // pointOf left the cursor at 20; this clears it, so that the next check sees only what the
    // click does.
    box.setSelection(0, 0);

    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, beta);
    EXPECT_EQ(box.cursorPosition(), 7);
    EXPECT_EQ(box.selectionStart(), box.selectionEnd());

    QTest::mousePress(box.viewport(), Qt::LeftButton, {}, beta);
    // A move has no button of its own, but the left one is listed as held, which is what makes it
    // a drag.
    QMouseEvent move(QEvent::MouseMove, delta, box.viewport()->mapToGlobal(delta), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &move);
    QTest::mouseRelease(box.viewport(), Qt::LeftButton, {}, delta);
    // The drag runs from 7 to 20 and takes the line break along.
    EXPECT_EQ(box.selectedText(), QStringLiteral("eta gamma\ndel"));

    // Shift keeps the drag's anchor, which is 7, and moves the other end back to the click.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::ShiftModifier, beta);
    EXPECT_EQ(box.selectionStart(), 7);

    QTest::mouseDClick(box.viewport(), Qt::LeftButton, {}, delta);
    EXPECT_EQ(box.selectedText(), QStringLiteral("delta"));
}

TEST_F(TextBoxTest, ScrollingReachesEveryLineAndTheCursorIsKeptInView)
{
    QString text;
    for (int line = 0; line < 2000; ++line)
        text += QStringLiteral("line %1\n").arg(line);
    box.setPlainText(text);
    QScrollBar *bar = box.verticalScrollBar();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_GT(bar->maximum(), 0);

    // Keys move the cursor through lines and the view follows.
    QTest::keyClick(&box, Qt::Key_PageDown);
    const qsizetype afterPage = box.cursorPosition();
    EXPECT_GT(afterPage, 0);
    EXPECT_TRUE(shown(afterPage));
    // The first page key already scrolls, because the cursor has to stay in view.
    EXPECT_GT(bar->value(), 0);

    // The end of the scroll bar shows the last line at the bottom.
    bar->setValue(bar->maximum());
    // The position after the last line break, which is the empty last line.
    const qsizetype end = text.size();
    box.setSelection(end, end);
    EXPECT_EQ(bar->value(), bar->maximum()) << "the end was in view already";

    // A step of the scroll bar is one line; the wheel scrolls three.
    bar->setValue(0);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The bar's values are text positions, not pixels or line numbers: one step down from the top
    // is 7, the length of the first line with its break.
    EXPECT_EQ(bar->value(), QStringLiteral("line 0\n").size());
    QWheelEvent wheel(QPointF(10, 10), box.viewport()->mapToGlobal(QPointF(10, 10)), {}, { 0, -120 },
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box.viewport(), &wheel);
    EXPECT_EQ(bar->value(), text.indexOf(QStringLiteral("line 4\n")));

    // A selection far away is brought into view.
    const qsizetype far = text.indexOf(QStringLiteral("line 1500"));
    // The searched text is nine characters long, so the cursor ends right behind it.
    box.setSelection(far, far + 9);
    EXPECT_TRUE(shown(far + 9));
}

// The spoken word's selection shows wherever it is in a text without line breaks.
TEST_F(TextBoxTest, SelectionInAHugeParagraphIsShown)
{
    QString text;
    while (text.size() < 8 * 1024 * 1024)
        text += QStringLiteral("alpha beta gamma delta 中文 词语 ");
    box.setPlainText(text);
    // The selection has to be drawn while the keyboard focus is elsewhere, too.
    box.clearFocus();
    // Jumps far forward, back almost to the start, and then close to the end, so that no position
    // can profit from a view the one before it left.
    for (const qsizetype at : { qsizetype(6000000), qsizetype(100), text.size() - 10 }) {
        box.setSelection(at, at + 5);
        EXPECT_TRUE(shown(at + 5)) << at;
        // The cursor in view does not prove that the highlight is painted, so its pixels are
        // counted as well.
        EXPECT_GT(selectedPixels(), 20) << at;
    }
}

TEST_F(TextBoxTest, TextIsSharedNotCopied)
{
    // There are no line breaks to normalize here, so the box has no reason to build another
    // string.
    const QString text(1000000, u'a');
    box.setContent(textbox::TextContent(text));
    // QString shares its data between copies, so equal data pointers mean that no character was
    // copied on the way in or out.
    EXPECT_EQ(box.toPlainText().constData(), text.constData());
    box.setPlainText(text);
    EXPECT_EQ(box.toPlainText().constData(), text.constData());
}

// A range of the text before an edit, found in the text after it: the spoken word stays on its
// word whatever is typed around it.
TEST(TextEdits, RangesFollowTheTextAroundAnEdit)
{
    using textbox::TextEdit;
    using textbox::TextRange;
    struct Case
    {
        const char *name;
        // Position, units removed, units inserted: { 8, 4, 0 } deletes 8 to 12. Of the range 10 to
        // 15 that leaves 12 to 15, which moves to 8 to 11.
        TextEdit edit;
        std::optional<std::pair<qsizetype, qsizetype>> after; // of the range 10..15
    };
    const Case cases[] = {
        { "typed before it", { 2, 0, 3 }, std::pair { 13, 18 } },
        { "typed at its start", { 10, 0, 3 }, std::pair { 13, 18 } },
        { "typed at its end", { 15, 0, 3 }, std::pair { 10, 15 } },
        { "typed after it", { 20, 0, 3 }, std::pair { 10, 15 } },
        { "typed inside it", { 12, 0, 3 }, std::pair { 10, 18 } },
        { "deleted before it", { 2, 4, 0 }, std::pair { 6, 11 } },
        { "its start deleted", { 8, 4, 0 }, std::pair { 8, 11 } },
        { "its end replaced", { 13, 4, 1 }, std::pair { 10, 13 } },
        { "deleted whole", { 8, 10, 0 }, std::nullopt },
        { "replaced whole", { 10, 5, 5 }, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Text inserted exactly at either edge stays outside the range, while text inserted
        // strictly inside widens it. A range removed whole has no place afterwards, even if the
        // new text is just as long.
        const std::optional<TextRange> after = textbox::rangeAfter(c.edit, { 10, 15 });
        // Fatal, since the block below reads the expected pair, which exists only if both sides
        // agree.
        ASSERT_EQ(after.has_value(), c.after.has_value());
        if (after) {
            EXPECT_EQ(after->start, c.after->first);
            EXPECT_EQ(after->end, c.after->second);
        }
    }
    // A trail applies its edits in the order they were recorded. The first moves 10 to 15 on to 14
    // to 19; the second removes 20 to 22, behind the range, and changes nothing.
    textbox::EditTrail trail;
    trail.record({ 0, 0, 4 });
    trail.record({ 20, 2, 0 });
    const std::optional<TextRange> mapped = trail.map({ 10, 15 });
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->start, 14);
    EXPECT_EQ(mapped->end, 19);
}

// The mark moves with the text the person edits and never moves their caret.
TEST_F(TextBoxTest, TheMarkFollowsEditsBesideTheCaret)
{
    box.setPlainText(QStringLiteral("one two three"));
    box.setSelection(0, 0);
    // Marks the word two, independently of the selection, which stays at 0.
    box.setMark(4, 7);
    QTest::keyClicks(&box, QStringLiteral("zero "));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("zero one two three"));
    // Five units typed in front shift the mark from 4 to 7 on to 9 to 12, where the same word now
    // stands.
    EXPECT_EQ(box.toPlainText().mid(box.markStart(), box.markEnd() - box.markStart()), QStringLiteral("two"));
    EXPECT_EQ(box.cursorPosition(), 5);
    box.undo();
    // Undo is an edit as well, so it carries the mark back.
    EXPECT_EQ(box.markStart(), 4);
    box.setPlainText(QStringLiteral("new"));
    // A new text has nothing to do with the old one, so the mark is dropped instead of being
    // moved.
    EXPECT_FALSE(box.hasMark());
}

} // namespace
