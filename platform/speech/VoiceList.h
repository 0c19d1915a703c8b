#pragma once

#include "SpTokens.h"

#include <QByteArray>

namespace platform {

// The engine voices one stream reads with. A split reading gives its Chinese runs (see
// LanguageRuns.h) to one voice and the rest to another; otherwise the stream's voice reads all.
struct LanguageVoices
{
    QByteArray chinese;
    QByteArray other;

    bool splits() const { return !chinese.isEmpty(); }
};

// The voices GetVoices lists: the automatic Chinese and English readings (one for each English
// voice of the engine), then the engine's voices. SPEAKDESK_DEFAULT_VOICE moves the voice it
// names to the top; unset, the automatic reading with American English is first.
QList<SpObjectToken> listedVoices();

// How a listed voice reads a text. The automatic readings split it between the engine's
// Mandarin voice that reads Han characters as Mandarin and their English voice. The engine's
// Mandarin voice "latin as English" spells Han characters out as pinyin and reads that as
// English, tone digits included ("hen three hao three"), so its Chinese runs go to that same
// Mandarin voice and it keeps the rest.
LanguageVoices languageVoicesOf(const SpObjectToken &voice);

// Whether a voice reads Chinese (Mandarin, Cantonese, Hakka): a word for every Han character.
bool speaksChinese(const SpObjectToken &voice);

} // namespace platform
