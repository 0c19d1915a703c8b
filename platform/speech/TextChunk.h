#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace platform {

// A piece of the caller's text as the engine reads it, with the way back from the engine's
// positions (1-based code points of utf8, tags included) to UTF-16 offsets of the caller's text.
struct TextChunk
{
    QByteArray utf8;
    // The engine voice that reads the chunk; empty: the stream's voice.
    QByteArray voiceId;
    bool ssml = false;
    // Full-width letters and digits go to the engine as their ASCII forms, which both voices of
    // a split reading read as letters and numbers (the engine reads "２０２６" as code points).
    bool foldFullWidth = false;
    bool endsSentence = true;
    // The caller's text this chunk covers.
    QString source;
    qsizetype sourceBegin = 0;
    // Wave files of <audio> elements, played where the engine reaches the mark naming their index.
    QStringList clips;

    // Appends one code point of engine text taken from the caller's text at offset (width
    // UTF-16 units; 0 for text the layer generated).
    void append(char32_t codePoint, qsizetype offset, int width);
    void appendGenerated(QStringView text, qsizetype offset);
    // Appends the caller's own text that starts at offset.
    void appendSource(QStringView text, qsizetype offset);
    // Closes the map at the caller offset where this chunk's text ends.
    void finish(qsizetype endOffset);

    // The caller's range, as (offset, length), of an engine position and length.
    std::pair<long, long> callerRange(int position, int length) const;

private:
    struct Origin
    {
        qint32 offset;
        qint32 width;
    };
    std::vector<Origin> m_origins;
};

// The length of the mark-up tag at the start of text ("<...>"), or 0 when the '<' there is just
// a character: not followed by a name, '/', '!' or '?', or not closed within a sane length.
qsizetype markupTagLength(QStringView text);
// The length of the entity at the start of text ("&amp;", "&#20320;"), or 0 when the '&' there is
// just a character.
qsizetype markupEntityLength(QStringView text);

// The length of the sentence of text that starts at offset, up to its closing punctuation.
long sentenceLength(QStringView text, qsizetype offset);

// Whether c ends a sentence when followed by a space (Latin) or at once (CJK, line break).
bool isSentenceEnd(QChar c);
bool isCjkSentenceEnd(QChar c);

} // namespace platform
