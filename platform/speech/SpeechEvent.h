#pragma once

#include "SpTokens.h"

#include <QString>

namespace platform {

// One event of a stream, ready to be raised by the voice.
struct SpeechEvent
{
    enum Kind { StartStream, EndStream, VoiceChange, Bookmark, Word, Sentence, Phoneme, Viseme, AudioLevel };

    Kind kind = StartStream;
    long stream = 0;
    qint64 streamPosition = 0; // bytes of the output format since the stream began
    quint64 generation = 0; // purges raise the generation; older events are dropped

    long characterPosition = 0; // Word, Sentence
    long length = 0;
    long duration = 0; // Phoneme, Viseme (milliseconds)
    long current = 0; // phoneme or viseme ids
    long next = 0;
    long value = 0; // bookmark id, audio level
    QString text; // bookmark
    SpObjectToken voice;
};

} // namespace platform
