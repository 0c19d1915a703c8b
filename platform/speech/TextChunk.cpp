/*
 * Builds the UTF-8 text for the engine while recording, for each code point, where it came from in
 * the caller's UTF-16 text, and finds the borders of tags, entities and sentences. The append
 * methods extend utf8 and m_origins together; finish then adds a closing entry, and callerRange
 * relies on it to turn engine positions back into caller offsets. So all text must be appended
 * before finish, and finish must come before callerRange. The free functions keep no state and
 * look only at the text passed in.
 */
#include "TextChunk.h"

#include <QList>
#include <algorithm>

namespace platform {

namespace {
// U+FF10..U+FF5E mirror ASCII 0x30..0x7E.
constexpr char16_t FullWidthOffset = 0xFEE0;

bool isFullWidthLetterOrDigit(QChar c)
{
    // Takes just three runs of the full-width block, so full-width punctuation is not folded.
    const char16_t u = c.unicode();
    return (u >= u'０' && u <= u'９') || (u >= u'Ａ' && u <= u'Ｚ') || (u >= u'ａ' && u <= u'ｚ');
}
} // namespace

qsizetype markupTagLength(QStringView text)
{
    constexpr qsizetype LongestTag = 1024;
    if (text.size() < 3 || text.at(0) != u'<')
        return 0;
    const QChar first = text.at(1);
    if (!first.isLetter() && first != u'/' && first != u'!' && first != u'?')
        return 0;
    const qsizetype end = text.left(LongestTag).indexOf(u'>');
    // For "<b>x" the '>' is at 2 and the length is 3. With no '>' in the first 1024 units the
    // search gives -1 and the result is 0.
    return end > 1 ? end + 1 : 0;
}

qsizetype markupEntityLength(QStringView text)
{
    if (text.isEmpty() || text.at(0) != u'&')
        return 0;
    qsizetype i = 1;
    // The bound keeps a stray '&' before a long word from scanning far. In "&amp;" the loop stops
    // at 4, on the ';', and the length is 5; "&;" has no name and gives 0.
    while (i < text.size() && i < 12 && (text.at(i).isLetterOrNumber() || text.at(i) == u'#'))
        ++i;
    return i > 1 && i < text.size() && text.at(i) == u';' ? i + 1 : 0;
}

bool isCjkSentenceEnd(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'。':
    case u'！':
    case u'？':
    case u'；':
    case u'…':
        return true;
    default:
        return false;
    }
}

bool isSentenceEnd(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u';' || c == u':' || isCjkSentenceEnd(c);
}

void TextChunk::append(char32_t codePoint, qsizetype offset, int width)
{
    // One entry per code point, not per byte, because the engine counts code points: position n is
    // entry n - 1.
    m_origins.push_back({ qint32(offset), qint32(width) });
    if (codePoint < 0x80) {
        utf8.append(char(codePoint));
    } else if (codePoint < 0x800) {
        utf8.append(char(0xC0 | (codePoint >> 6)));
        utf8.append(char(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        utf8.append(char(0xE0 | (codePoint >> 12)));
        utf8.append(char(0x80 | ((codePoint >> 6) & 0x3F)));
        utf8.append(char(0x80 | (codePoint & 0x3F)));
    } else {
        utf8.append(char(0xF0 | (codePoint >> 18)));
        utf8.append(char(0x80 | ((codePoint >> 12) & 0x3F)));
        utf8.append(char(0x80 | ((codePoint >> 6) & 0x3F)));
        utf8.append(char(0x80 | (codePoint & 0x3F)));
    }
}

void TextChunk::appendGenerated(QStringView text, qsizetype offset)
{
    // Width 0 marks these code points as standing for no caller text, so callerRange does not
    // count them.
    for (const char32_t codePoint : text.toUcs4())
        append(codePoint, offset, 0);
}

void TextChunk::appendSource(QStringView text, qsizetype offset)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // A pair is one code point for the engine but two units for the caller, hence the
            // width of 2 and the extra step.
            append(QChar::surrogateToUcs4(c, text.at(i + 1)), offset + i, 2);
            ++i;
        } else if (c.isSurrogate() || c.isNull()) {
            // A lone surrogate or a NUL cannot reach the engine; a space keeps the place.
            append(u' ', offset + i, 1);
        } else if (foldFullWidth && isFullWidthLetterOrDigit(c)) {
            // '２' is U+FF12; less 0xFEE0 that is 0x32, '2'. The origin still points at the
            // caller's character.
            append(c.unicode() - FullWidthOffset, offset + i, 1);
        } else {
            append(c.unicode(), offset + i, 1);
        }
    }
}

void TextChunk::finish(qsizetype endOffset)
{
    m_origins.push_back({ qint32(endOffset), 0 });
}

std::pair<long, long> TextChunk::callerRange(int position, int length) const
{
    if (m_origins.empty())
        return { long(sourceBegin), 0 };
    const auto last = qsizetype(m_origins.size()) - 1; // the closing entry
    // Positions start at 1; one outside the chunk is clamped, at the far end to the closing entry.
    // With origins (10,1), (11,2), (13,1) and closing (14,0), position 2 and length 2 cover
    // entries 1 and 2 and give offset 11, length 3.
    const qsizetype first = std::clamp<qsizetype>(position - 1, 0, last);
    const qsizetype end = std::clamp<qsizetype>(first + std::max(length, 0), first, last);
    const long begin = m_origins[std::size_t(first)].offset;
    long finish = begin;
    // The end is the end of the last caller character inside the range; generated text adds nothing.
    for (qsizetype i = end - 1; i >= first; --i) {
        const Origin &o = m_origins[std::size_t(i)];
        if (o.width > 0) {
            finish = std::max<long>(begin, o.offset + o.width);
            break;
        }
    }
    return { begin, finish - begin };
}

long sentenceLength(QStringView text, qsizetype offset)
{
    // A text without punctuation is one sentence; its length is bounded so that a chunk of a
    // huge text never scans the rest of it.
    constexpr qsizetype LongestSentence = 1 << 16;
    const qsizetype begin = std::clamp<qsizetype>(offset, 0, text.size());
    const qsizetype end = std::min(text.size(), begin + LongestSentence);
    qsizetype i = begin;
    while (i < end) {
        const QChar c = text.at(i);
        ++i;
        // A Latin mark needs a space or the end of the text after it: "Pi is 3.14. Next" runs past
        // the first point and gives 11. The test uses text.size(), not end, so a mark at the
        // length limit still sees its real neighbour.
        if (isCjkSentenceEnd(c) || (isSentenceEnd(c) && (i == text.size() || text.at(i).isSpace())))
            break;
    }
    // Leave out the line break that closed it.
    while (i > begin && text.at(i - 1).isSpace())
        --i;
    return long(i - begin);
}

} // namespace platform
