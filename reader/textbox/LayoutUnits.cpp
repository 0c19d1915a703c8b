#include "LayoutUnits.h"

#include <QStringView>

namespace textbox::units {

namespace {

using Span = TextContent::Span;

bool endsSentence(QChar c)
{
    switch (c.unicode()) {
    case u'.':
    case u'!':
    case u'?':
        return true;
    default:
        return false;
    }
}

// Chinese sentence ends need no space after them.
bool endsChineseSentence(QChar c)
{
    switch (c.unicode()) {
    case u'。':
    case u'！':
    case u'？':
    case u'…':
        return true;
    default:
        return false;
    }
}

bool allowsBreakAfter(QChar c)
{
    switch (c.unicode()) {
    case u'，':
    case u'、':
    case u'；':
    case u'：':
    case u'」':
    case u'）':
        return true;
    default:
        return c.isSpace();
    }
}

// Where a break between text[at - 1] and text[at] would not split a character or the marks on it.
bool splitsNothing(QStringView text, qsizetype at)
{
    return !text[at].isLowSurrogate() && !text[at].isMark();
}

// The k-th boundary (k >= 1) of the paragraph starting at paragraphStart: the best break in
// the window just before paragraphStart + k * UnitLength.
qsizetype boundary(QStringView text, qsizetype paragraphStart, qsizetype k)
{
    const qsizetype target = paragraphStart + k * UnitLength;
    const qsizetype lowest = target - BreakWindow + 1;
    qsizetype space = -1;
    qsizetype anywhere = -1;
    for (qsizetype at = target; at >= lowest; --at) {
        const QChar before = text[at - 1];
        if (endsChineseSentence(before) || (before.isSpace() && endsSentence(text[at - 2])))
            return at;
        if (space < 0 && allowsBreakAfter(before))
            space = at;
        if (anywhere < 0 && splitsNothing(text, at))
            anywhere = at;
    }
    if (space >= 0)
        return space;
    return anywhere >= 0 ? anywhere : target;
}

bool hasBoundary(const Span &paragraph, qsizetype k)
{
    return paragraph.start + k * UnitLength < paragraph.end;
}

Span unitOf(QStringView text, const Span &paragraph, qsizetype k)
{
    const qsizetype start = k == 0 ? paragraph.start : boundary(text, paragraph.start, k);
    const qsizetype end
        = hasBoundary(paragraph, k + 1) ? boundary(text, paragraph.start, k + 1) : paragraph.end;
    return { start, end };
}

Span unitInParagraph(QStringView text, const Span &paragraph, qsizetype position)
{
    qsizetype k = (position - paragraph.start) / UnitLength;
    while (k > 0 && !hasBoundary(paragraph, k))
        --k;
    if (hasBoundary(paragraph, k + 1) && position >= boundary(text, paragraph.start, k + 1))
        ++k;
    return unitOf(text, paragraph, k);
}

} // namespace

Span unitAt(const TextContent &content, qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, content.size());
    return unitInParagraph(content.text(), content.paragraphAt(position), position);
}

std::optional<Span> nextUnit(const TextContent &content, const Span &unit)
{
    const Span paragraph = content.paragraphAt(unit.start);
    if (unit.end < paragraph.end)
        return unitAt(content, unit.end);
    if (paragraph.end >= content.size())
        return std::nullopt;
    return unitAt(content, paragraph.end + 1);
}

std::optional<Span> previousUnit(const TextContent &content, const Span &unit)
{
    if (unit.start == 0)
        return std::nullopt;
    // Just before a unit lies the end of the unit before, or the line break that ends the
    // paragraph before, which belongs to that paragraph.
    return unitAt(content, unit.start - 1);
}

} // namespace textbox::units
