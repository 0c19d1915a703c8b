#pragma once

#include "SpTokens.h"

#include <QByteArray>

namespace platform::espeak {

constexpr int SampleRate = 22050;
constexpr int NormalWordsPerMinute = 175;
// The engine speaks no slower than 80; above 450 it speeds the sound up, which reaches the
// three times normal speed that rate +10 asks for.
constexpr int MinimumWordsPerMinute = 80;
constexpr int MaximumWordsPerMinute = 3 * NormalWordsPerMinute;

// Starts the process-wide engine on first use. Throws SpError when it cannot start.
void start();

// Every voice of the engine, in its order. Id is the voice file, description the readable name,
// the Language attribute the voice's language tag.
QList<SpObjectToken> voices();

// Starts the engine and lists its voices on a thread of their own, so that a program can build
// its window meanwhile. A failure is not reported here: the next start() throws it.
void startInBackground();

// One event as the engine reports it, relative to the start of one synthesize() call.
struct EngineEvent
{
    enum Kind { Word, Sentence, Mark, Phoneme };
    Kind kind;
    int textPosition = 0; // 1-based code points of the input, tags included
    int length = 0;
    int audioMilliseconds = 0;
    QByteArray name; // mark name or IPA phoneme
};

struct Request
{
    QByteArray utf8;
    QByteArray voiceId;
    int wordsPerMinute = NormalWordsPerMinute;
    // Extra pause between words, in units of 10 ms at normal speed.
    int wordGap = 0;
    bool ssml = false;
    bool punctuation = false;
    bool endPause = true;
};

class Receiver
{
public:
    virtual ~Receiver() = default;
    // Returns false to stop the synthesis.
    virtual bool audio(const qint16 *samples, int count) = 0;
    // Events come in engine order; a mark comes after all audio before it (so a receiver may add
    // sound at its place), other events before the audio they belong to.
    virtual void event(const EngineEvent &event) = 0;
};

// Speaks one piece of text into receiver; the engine is used by one caller at a time.
// Returns false when the receiver stopped it.
bool synthesize(const Request &request, Receiver &receiver);

} // namespace platform::espeak
