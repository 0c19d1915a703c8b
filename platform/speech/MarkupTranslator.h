#pragma once

#include "SpTokens.h"
#include "TextChunk.h"

#include <QList>
#include <QStringView>

namespace platform {

// Turns the caller's mark-up (SSML and the platform's speech mark-up: voice, rate, volume,
// pitch, emph, spell, silence, bookmark) into SSML the engine understands, keeping the map back
// to the caller's offsets. Elements still open at the end of a piece are closed there and opened
// again at the start of the next one, which is also how mark-up state persists between calls.
class MarkupTranslator
{
public:
    // A mark the translator adds where the voice changes; its name goes on with the voice id
    // (empty: back to the stream's own voice).
    static constexpr char VoiceMarkPrefix[] = "speakdesk.voice:";
    // A mark the translator puts where an <audio> element's wave file is to be played; its name
    // goes on with the file's index in the chunk's clips. The engine never sees the element.
    static constexpr char AudioMarkPrefix[] = "speakdesk.audio:";

    // voices resolve <voice required="Name=..."/>; rate is the voice's rate for absspeed.
    explicit MarkupTranslator(QList<SpObjectToken> voices = {});

    void setRate(long rate) { m_rate = rate; }
    // piece starts at offset in the caller's text.
    void translate(QStringView piece, qsizetype offset, TextChunk &chunk);

    // One tag as written by the caller.
    struct Tag;

private:
    struct Element
    {
        QString name; // as the caller wrote it, lower case
        QString open; // what the engine reads, empty for a dropped element
        QString close;
        bool implicit; // opened by an empty element; closed with its container
        QString voiceId = {}; // the voice token a voice element selects, when known
        bool silent = false; // its content is not spoken (an <audio> element whose clip plays)
    };

    void translateTag(const Tag &tag, qsizetype offset, TextChunk &chunk);
    void openElement(Element element, bool implicit, qsizetype offset, TextChunk &chunk);
    void closeElement(const QString &name, qsizetype offset, TextChunk &chunk);
    Element voiceElement(const Tag &tag) const;
    void audioElement(const Tag &tag, qsizetype offset, TextChunk &chunk);
    QString voiceIdFor(const QString &name, const QString &language) const;
    static void markVoice(const QString &voiceId, qsizetype offset, TextChunk &chunk);

    QList<SpObjectToken> m_voices;
    QList<Element> m_open;
    int m_silent = 0; // open elements whose content is not spoken
    long m_rate = 0;
};

} // namespace platform
