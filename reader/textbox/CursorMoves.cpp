/*
 * Finds where the text cursor goes from a position: by character, word or code point, or to the
 * span of the word around it. The character and word moves share two step functions, which cross
 * paragraph breaks themselves and leave the rest to the unit's QTextLayout, translating positions
 * into the layout and back. Results are positions in the whole content.
 */
#include "CursorMoves.h"

#include "LayoutUnits.h"
#include "UnitLayouts.h"

#include <QTextBoundaryFinder>

namespace textbox::moves {

namespace {

using Mode = QTextLayout::CursorMode;

qsizetype stepForward(const TextContent &content, UnitLayouts &layouts, qsizetype position, Mode mode)
{
    // Checked first, so that the end of the content never counts as a line break to step over. In
    // "ab\ncd", 2 goes to 3, and 5 stays at 5.
    if (position >= content.size())
        return content.size();
    // The end of a paragraph: over its line break.
    if (position == content.paragraphAt(position).end)
        return position + 1;
    const std::shared_ptr<const UnitLayout> unit = layouts.at(position);
    return unit->fromLayout(unit->layout.nextCursorPosition(unit->toLayout(position), mode));
}

qsizetype stepBack(const TextContent &content, UnitLayouts &layouts, qsizetype position, Mode mode)
{
    if (position <= 0)
        return 0;
    // Mirrors stepForward: in "ab\ncd", 3 goes back to 2, the end of the first paragraph.
    if (position == content.paragraphAt(position).start)
        return position - 1;
    // The unit that ends at, or goes past, the position.
    const std::shared_ptr<const UnitLayout> unit = layouts.at(position - 1);
    return unit->fromLayout(unit->layout.previousCursorPosition(unit->toLayout(position), mode));
}

} // namespace

qsizetype nextCharacter(const TextContent &content, UnitLayouts &layouts, qsizetype position)
{
    return stepForward(content, layouts, position, QTextLayout::SkipCharacters);
}

qsizetype previousCharacter(const TextContent &content, UnitLayouts &layouts, qsizetype position)
{
    return stepBack(content, layouts, position, QTextLayout::SkipCharacters);
}

qsizetype nextWord(const TextContent &content, UnitLayouts &layouts, qsizetype position)
{
    return stepForward(content, layouts, position, QTextLayout::SkipWords);
}

qsizetype previousWord(const TextContent &content, UnitLayouts &layouts, qsizetype position)
{
    return stepBack(content, layouts, position, QTextLayout::SkipWords);
}

// Finer than previousCharacter and needs no layout: from behind "e" and a combining accent it goes
// back over the accent alone. A surrogate pair counts as one, so 3 goes to 1 when the pair fills 1
// and 2.
qsizetype previousCodePoint(const TextContent &content, qsizetype position)
{
    if (position <= 0)
        return 0;
    const QString &text = content.text();
    if (position >= 2 && text[position - 1].isLowSurrogate() && text[position - 2].isHighSurrogate())
        return position - 2;
    return position - 1;
}

TextContent::Span wordAt(const TextContent &content, qsizetype position)
{
    // An empty unit has to leave early, since the clamp below would give -1.
    const TextContent::Span unit = units::unitAt(content, position);
    if (unit.length() == 0)
        return { position, position };
    const QString text = content.text().mid(unit.start, unit.length());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    // The word the position is in, or the one it starts; at the end of the unit the one before.
    qsizetype at = std::min(position - unit.start, unit.length() - 1);
    finder.setPosition(at);
    // In "one two", 5 is inside a word and moves back to 4, giving 4 to 7; 7 is clamped to 6 and
    // gives the same. 3 is already a boundary, so the span is the space, 3 to 4.
    qsizetype start = at;
    if (!finder.isAtBoundary())
        start = std::max<qsizetype>(finder.toPreviousBoundary(), 0);
    finder.setPosition(start);
    const qsizetype end = finder.toNextBoundary();
    return { unit.start + start, unit.start + (end < 0 ? unit.length() : end) };
}

} // namespace textbox::moves
