// The text box's model without the widget: paragraphs, layout units and cursor steps.
#include "CursorMoves.h"
#include "LayoutUnits.h"
#include "UnitLayouts.h"

#include <QFont>
#include <gtest/gtest.h>
#include <random>
#include <textbox/TextContent.h>

using textbox::TextContent;
namespace units = textbox::units;

namespace {

// Returns exactly size UTF-16 units, cutting the last piece short if needed. The piece must not be
// empty, or the loop would never end.
QString repeated(const QString &piece, qsizetype size)
{
    QString text;
    while (text.size() < size)
        text += piece;
    return text.left(size);
}

TEST(TextContent, LineBreaksBecomeOneCharacterAndSplitParagraphs)
{
    const TextContent content(QStringLiteral("a\r\nbc\rd\u2029\nef"));
    // A \r\n pair becomes one break, but the paragraph separator and the \n behind it are two,
    // which makes the empty paragraph at 7.
    ASSERT_EQ(content.text(), QStringLiteral("a\nbc\nd\n\nef"));
    EXPECT_EQ(content.paragraphCount(), 5);
    // A span leaves out its line break: the first is 0 to 1, yet position 1 still finds it.
    // Positions past the end, such as 99, give the last paragraph.
    const std::pair<qsizetype, TextContent::Span> cases[] = {
        { 0, { 0, 1 } },
        { 1, { 0, 1 } }, // the line break belongs to the paragraph it ends
        { 2, { 2, 4 } },
        { 5, { 5, 6 } },
        { 7, { 7, 7 } }, // an empty paragraph
        { 8, { 8, 10 } },
        { 10, { 8, 10 } },
        { 99, { 8, 10 } },
    };
    for (const auto &[position, paragraph] : cases)
        EXPECT_EQ(content.paragraphAt(position), paragraph) << "at " << position;
}

// Edits keep the paragraph index what a fresh look at the text would find.
TEST(TextContent, EditsKeepTheParagraphsRight)
{
    // The fixed seed gives the same edits on each run, so a failing round can be repeated.
    std::mt19937 random(14);
    TextContent content(QStringLiteral("one\ntwo three\n\nfour"));
    const QString pieces[] = { QStringLiteral("x"), QStringLiteral("\n"), QStringLiteral("a\r\nb"),
        QStringLiteral("\n\n"), QString(), QStringLiteral("中文\n") };
    for (int round = 0; round < 300; ++round) {
        // The range includes the size itself, so text is also added at the very end.
        const qsizetype position = qsizetype(random() % (content.size() + 1));
        // May reach past the end of the text, for example 3 units from the last position, and
        // replace has to cope with that.
        const qsizetype length = qsizetype(random() % 4);
        const QString &piece = pieces[random() % std::size(pieces)];
        // The return value counts units after normalization: a\r\nb goes in as 3, not 4. The empty
        // piece makes the edit a pure deletion.
        const qsizetype inserted = content.replace(position, length, piece);
        EXPECT_EQ(inserted, TextContent::normalized(piece).size());
        // Built from the whole text, this index has no history of edits and serves as the
        // reference.
        const TextContent fresh(content.text());
        ASSERT_EQ(content.paragraphCount(), fresh.paragraphCount()) << "round " << round;
        for (qsizetype at = 0; at <= content.size(); ++at)
            ASSERT_EQ(content.paragraphAt(at), fresh.paragraphAt(at)) << "round " << round << " at " << at;
    }
}

struct UnitCase
{
    const char *name;
    QString text;
};

// The texts differ in where they can be divided: after sentences, nowhere at all, or only between
// surrogate pairs or groups of marks. The last one mixes long, short and empty paragraphs.
std::vector<UnitCase> unitCases()
{
    return {
        { "English sentences", repeated(QStringLiteral("The quick brown fox jumps. Over the dog! "), 50000) },
        { "Chinese sentences",
            repeated(QStringLiteral("请在此输入你要阅读的文本，朗读精灵会为你读出来。"), 50000) },
        { "one word", QString(50000, u'x') },
        { "characters outside the BMP", repeated(QStringLiteral("\U0001F600"), 50000) },
        { "marks on letters", repeated(QStringLiteral("e\u0301\u0302"), 50000) },
        { "paragraphs of every length",
            repeated(QString(4095, u'a') + u'\n' + QString(4097, u'b') + QStringLiteral("\n\n") + u'c' + u'\n'
                    + QString(9000, u'd') + u'\n',
                60000) },
    };
}

// Units tile the text: in order, without gaps or overlaps, never longer than a unit may be,
// never splitting a character, and every position finds the unit it lies in.
TEST(LayoutUnits, TileEveryParagraph)
{
    for (const UnitCase &c : unitCases()) {
        SCOPED_TRACE(c.name);
        const TextContent content(c.text);
        std::optional<TextContent::Span> unit = units::unitAt(content, 0);
        ASSERT_EQ(unit->start, 0);
        qsizetype count = 0;
        // Walks from the first unit by nextUnit until there is none, so a gap or an overlap shows
        // where two neighbours meet.
        while (unit) {
            ++count;
            const TextContent::Span paragraph = content.paragraphAt(unit->start);
            EXPECT_LE(unit->length(), units::UnitLength + units::BreakWindow);
            // Only a unit that stops inside its paragraph has a least length; the last one takes
            // whatever remains, which may be nothing.
            if (unit->end < paragraph.end) {
                EXPECT_GE(unit->length(), units::UnitLength - units::BreakWindow);
                // This is the first character of the next unit, so a low surrogate or a mark here
                // would mean a character was split. The case texts have only \n breaks, so their
                // positions match the content's.
                EXPECT_FALSE(c.text[unit->end].isLowSurrogate());
                EXPECT_FALSE(c.text[unit->end].isMark());
            }
            for (qsizetype at : { unit->start, (unit->start + unit->end) / 2, unit->end - 1 }) {
                // In an empty paragraph the unit has no positions, and end - 1 would even lie
                // before its start.
                if (at >= unit->start && at < unit->end) {
                    ASSERT_EQ(units::unitAt(content, at), *unit) << "at " << at;
                }
            }
            const std::optional<TextContent::Span> next = units::nextUnit(content, *unit);
            if (next) {
                // Units in one paragraph touch; between paragraphs the line break lies outside
                // both, hence the extra 1.
                EXPECT_EQ(next->start, unit->end == paragraph.end ? unit->end + 1 : unit->end);
                // Going back must undo going forward exactly.
                EXPECT_EQ(units::previousUnit(content, *next), unit);
            } else {
                EXPECT_EQ(unit->end, content.size());
            }
            unit = next;
        }
        // No unit is longer than the divisor, so fewer units than this could not have covered the
        // text.
        EXPECT_GE(count, content.size() / (units::UnitLength + units::BreakWindow));
    }
}

TEST(LayoutUnits, EndAfterASentenceWhereThereIsOne)
{
    const std::pair<QString, QString> cases[] = {
        { repeated(QStringLiteral("The quick brown fox jumps. "), 20000), QStringLiteral(". ") },
        { repeated(QStringLiteral("请在此输入你要阅读的文本，朗读精灵会为你读出来。"), 20000),
            QStringLiteral("。") },
        { repeated(QStringLiteral("quick brown fox "), 20000), QStringLiteral(" ") },
    };
    // A sentence's end is preferred to other breaks: the Chinese text also has commas, yet the
    // unit must end after the full stop. The space after an English sentence stays with the unit
    // before it.
    for (const auto &[text, end] : cases) {
        const TextContent content(text);
        const TextContent::Span first = units::unitAt(content, 0);
        EXPECT_TRUE(text.left(first.end).endsWith(end)) << text.mid(first.end - 10, 10).toStdString();
    }
}

// The cursor steps over a character with its marks and over a pair of surrogates at once, and
// crosses from one unit to the next and over line breaks.
TEST(CursorMoves, StepOverWholeCharactersAndAcrossUnits)
{
    const QString text = QString(5000, u'x') + QStringLiteral("e\u0301\U0001F600\nab cd");
    const TextContent content(text);
    textbox::UnitLayouts layouts(content);
    // Font and width are set before any move is asked for, since the layouts depend on them.
    layouts.setFont(QFont());
    layouts.setWidth(400);
    const qsizetype accent = 5000;
    const qsizetype emoji = 5002;
    const qsizetype lineBreak = 5004;
    EXPECT_EQ(textbox::moves::nextCharacter(content, layouts, accent), emoji);
    EXPECT_EQ(textbox::moves::nextCharacter(content, layouts, emoji), lineBreak);
    EXPECT_EQ(textbox::moves::nextCharacter(content, layouts, lineBreak), lineBreak + 1);
    EXPECT_EQ(textbox::moves::previousCharacter(content, layouts, lineBreak + 1), lineBreak);
    EXPECT_EQ(textbox::moves::previousCharacter(content, layouts, lineBreak), emoji);
    EXPECT_EQ(textbox::moves::previousCharacter(content, layouts, emoji), accent);
    EXPECT_EQ(textbox::moves::previousCodePoint(content, lineBreak), emoji);
    // From 5002 this goes to 5001, between the letter and its mark, where previousCharacter goes
    // to 5000.
    EXPECT_EQ(textbox::moves::previousCodePoint(content, emoji), emoji - 1) << "Backspace takes one mark";

    const TextContent::Span unit = units::unitAt(content, 0);
    // Makes sure that the first unit ends among the x letters, so the two moves below really cross
    // from one unit to another.
    ASSERT_LT(unit.end, accent);
    EXPECT_EQ(textbox::moves::nextCharacter(content, layouts, unit.end - 1), unit.end);
    EXPECT_EQ(textbox::moves::previousCharacter(content, layouts, unit.end), unit.end - 1);

    // A word move skips the space and stops at the start of cd, at 5008.
    EXPECT_EQ(textbox::moves::nextWord(content, layouts, lineBreak + 1), lineBreak + 4);
    EXPECT_EQ(textbox::moves::previousWord(content, layouts, content.size()), lineBreak + 4);
    EXPECT_EQ(textbox::moves::wordAt(content, lineBreak + 5),
        (TextContent::Span { lineBreak + 4, content.size() }));
    // Here the space is left out: the word ab is 5005 to 5007.
    EXPECT_EQ(
        textbox::moves::wordAt(content, lineBreak + 1), (TextContent::Span { lineBreak + 1, lineBreak + 3 }));
}

} // namespace
