#pragma once

#include "LanguageRuns.h"
#include "TextChunk.h"
#include "VoiceList.h"

#include <memory>

namespace platform {

class MarkupTranslator;

// Cuts the caller's text into sentence-sized chunks for the engine, so the first words are
// heard before a long text has been prepared. Mark-up is translated chunk by chunk. A split
// reading also cuts where the language changes and names each chunk's voice.
class TextChunker
{
public:
    // markup: the translator that carries mark-up state; null for plain text.
    TextChunker(QString text, MarkupTranslator *markup, LanguageVoices voices = {});

    bool atEnd() const { return m_position >= m_text.size(); }
    TextChunk next();

private:
    qsizetype chunkEnd() const;

    QString m_text;
    MarkupTranslator *m_markup;
    LanguageVoices m_voices;
    TextLanguage m_language = TextLanguage::Unknown;
    qsizetype m_position = 0;
};

} // namespace platform
