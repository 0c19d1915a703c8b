#include "TextChunker.h"

#include "MarkupTranslator.h"

namespace platform {

namespace {
// Enough text for the engine to phrase naturally, small enough to start speaking at once.
constexpr qsizetype MinimumChunk = 200;
constexpr qsizetype MaximumChunk = 4000;
} // namespace

TextChunker::TextChunker(QString text, MarkupTranslator *markup)
    : m_text(std::move(text))
    , m_markup(markup)
{
}

qsizetype TextChunker::chunkEnd() const
{
    const qsizetype size = m_text.size();
    qsizetype lastSpace = -1;
    bool inTag = false;
    for (qsizetype i = m_position; i < size; ++i) {
        const QChar c = m_text.at(i);
        if (m_markup && c == u'<')
            inTag = true;
        else if (m_markup && c == u'>')
            inTag = false;
        if (inTag)
            continue;
        const qsizetype length = i + 1 - m_position;
        const bool boundary
            = isCjkSentenceEnd(c) || (isSentenceEnd(c) && i + 1 < size && m_text.at(i + 1).isSpace());
        if (boundary && length >= MinimumChunk) {
            qsizetype end = i + 1;
            while (end < size && m_text.at(end).isSpace() && m_text.at(end) != u'\n')
                ++end;
            return end;
        }
        if (c.isSpace())
            lastSpace = i + 1;
        if (length >= MaximumChunk && !c.isHighSurrogate())
            return lastSpace > m_position ? lastSpace : i + 1;
    }
    return size;
}

TextChunk TextChunker::next()
{
    const qsizetype end = chunkEnd();
    TextChunk chunk;
    chunk.sourceBegin = m_position;
    chunk.source = m_text.mid(m_position, end - m_position);
    chunk.endsSentence = end == m_text.size();
    for (qsizetype i = end - 1; i >= m_position && !chunk.endsSentence; --i) {
        const QChar c = m_text.at(i);
        if (!c.isSpace()) {
            chunk.endsSentence = isSentenceEnd(c);
            break;
        }
    }
    if (m_markup) {
        m_markup->translate(
            QStringView(m_text).mid(m_position, end - m_position), m_position, end == m_text.size(), chunk);
    } else {
        for (qsizetype i = m_position; i < end; ++i) {
            const QChar c = m_text.at(i);
            if (c.isHighSurrogate() && i + 1 < end && m_text.at(i + 1).isLowSurrogate()) {
                chunk.append(QChar::surrogateToUcs4(c, m_text.at(i + 1)), i, 2);
                ++i;
            } else {
                // A lone surrogate cannot be spoken; keep its place with a replacement character.
                chunk.append(c.isSurrogate() ? char32_t(0xFFFD) : char32_t(c.unicode()), i, 1);
            }
        }
    }
    chunk.finish(end);
    m_position = end;
    return chunk;
}

} // namespace platform
