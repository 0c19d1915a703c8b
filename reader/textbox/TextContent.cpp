/*
 * Keeps a text in which every line break is a single \n, together with a sorted index of the
 * positions of those breaks. The constructor normalizes the text and indexes it once. After that
 * replace() patches text and index together, which lets paragraphAt() use a binary search instead
 * of scanning.
 */
#include <algorithm>
#include <textbox/TextContent.h>

namespace textbox {

TextContent::TextContent(QString text)
    : m_text(normalized(std::move(text)))
{
    indexBreaks(0, m_text.size(), m_breaks);
}

QString TextContent::normalized(QString text)
{
    // Each search runs at memory speed; most texts need no change at all.
    if (text.contains(u'\r')) {
        // Pairs go first: replacing lone \r before them would turn each \r\n into two breaks.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }
    if (text.contains(QChar::ParagraphSeparator))
        text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void TextContent::indexBreaks(qsizetype from, qsizetype to, std::vector<qsizetype> &into) const
{
    const QStringView view(m_text);
    for (qsizetype at = view.indexOf(u'\n', from); at >= 0 && at < to; at = view.indexOf(u'\n', at + 1))
        into.push_back(at);
}

TextContent::Span TextContent::paragraphAt(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, m_text.size());
    // The first break at or after the position ends its paragraph.
    const auto next = std::lower_bound(m_breaks.begin(), m_breaks.end(), position);
    // In "ab\ncd" the break is at 2, so position 2 gives {0, 2} and position 3 gives {3, 5}.
    const qsizetype start = next == m_breaks.begin() ? 0 : *(next - 1) + 1;
    const qsizetype end = next == m_breaks.end() ? m_text.size() : *next;
    return { start, end };
}

qsizetype TextContent::replace(qsizetype position, qsizetype length, const QString &text)
{
    position = std::clamp<qsizetype>(position, 0, m_text.size());
    length = std::clamp<qsizetype>(length, 0, m_text.size() - position);
    const QString inserted = normalized(text);
    m_text.replace(position, length, inserted);

    const auto first = std::lower_bound(m_breaks.begin(), m_breaks.end(), position);
    // The index still holds offsets from before the edit, so the removed stretch is looked up with
    // the old length.
    const auto last = std::lower_bound(first, m_breaks.end(), position + length);
    const qsizetype shift = inserted.size() - length;
    std::for_each(last, m_breaks.end(), [shift](qsizetype &at) { at += shift; });
    std::vector<qsizetype> added;
    indexBreaks(position, position + inserted.size(), added);
    const auto at = m_breaks.erase(first, last);
    m_breaks.insert(at, added.begin(), added.end());
    // Can be less than text.size(), as \r\n counts once.
    return inserted.size();
}

} // namespace textbox
