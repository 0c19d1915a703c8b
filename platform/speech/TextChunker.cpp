#include "TextChunker.h"

#include "MarkupTranslator.h"

namespace platform {

namespace {
// Enough text for the engine to phrase naturally, small enough to start speaking at once.
constexpr qsizetype MinimumChunk = 200;
constexpr qsizetype MaximumChunk = 4000;

// Tags that become engine marks: bookmarks, voice changes (raised as VoiceChange) and audio clips.
bool startsMark(QStringView tag)
{
    for (const QLatin1String name : { QLatin1String("bookmark"), QLatin1String("mark"),
             QLatin1String("voice"), QLatin1String("/voice"), QLatin1String("audio") }) {
        if (tag.startsWith(name, Qt::CaseInsensitive) && tag.size() > name.size()
            && (tag.at(name.size()).isSpace() || tag.at(name.size()) == u'/' || tag.at(name.size()) == u'>'))
            return true;
    }
    return false;
}
} // namespace

TextChunker::TextChunker(QString text, MarkupTranslator *markup, LanguageVoices voices)
    : m_text(std::move(text))
    , m_markup(markup)
    , m_voices(std::move(voices))
{
}

qsizetype TextChunker::chunkEnd() const
{
    const qsizetype size = m_text.size();
    qsizetype lastSpace = -1;
    QChar lastVisible;
    for (qsizetype i = m_position; i < size; ++i) {
        const QChar c = m_text.at(i);
        if (m_markup && c == u'<') {
            const qsizetype tag = markupTagLength(QStringView(m_text).mid(i));
            // The engine drops a mark between a sentence end and the next sentence, but not one
            // that starts its text: such a mark begins a chunk of its own.
            if (tag > 0 && i > m_position && isSentenceEnd(lastVisible)
                && startsMark(QStringView(m_text).mid(i + 1)))
                return i;
            if (tag > 0) {
                i += tag - 1;
                continue;
            }
        }
        if (!c.isSpace())
            lastVisible = c;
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
    qsizetype end = chunkEnd();
    TextChunk chunk;
    if (m_voices.splits()) {
        // Looked for within the chunk only, so a long text of one language is read once.
        const LanguageRun run
            = languageRunAt(QStringView(m_text).first(end), m_position, m_language, m_markup != nullptr);
        end = run.end;
        m_language = run.language;
        chunk.voiceId = run.language == TextLanguage::Chinese ? m_voices.chinese : m_voices.other;
        chunk.foldFullWidth = true;
    }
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
    const QStringView piece = QStringView(m_text).mid(m_position, end - m_position);
    if (m_markup)
        m_markup->translate(piece, m_position, chunk);
    else
        chunk.appendSource(piece, m_position);
    chunk.finish(end);
    m_position = end;
    return chunk;
}

} // namespace platform
