#pragma once

#include "SpError.h"
#include "SpStreams.h"
#include "SpTokens.h"

#include <QObject>
#include <QVariant>
#include <memory>

namespace platform {

// Speak flags, the values the reader's flag boxes combine.
enum SpeechVoiceSpeakFlags : quint32 {
    SVSFDefault = 0,
    SVSFlagsAsync = 1,
    SVSFPurgeBeforeSpeak = 2,
    SVSFIsFilename = 4,
    SVSFIsXML = 8,
    SVSFIsNotXML = 16,
    SVSFPersistXML = 32,
    SVSFNLPSpeakPunc = 64,
};

class SpeechEngine;
struct SpeechEvent;
struct SpVoicePrivate;

// The speaking voice. Synthesis runs on a worker thread; events arrive on the thread that
// created the voice, one at a time in engine order, when the audio they belong to is heard
// (or, for a file stream, as the file is written). Every call may throw SpError.
class SpVoice : public QObject
{
    Q_OBJECT

public:
    // Throws SpError when the speech engine cannot be started (no engine data, for example).
    explicit SpVoice(QObject *parent = nullptr);
    ~SpVoice() override;

    // Starts the speech engine on another thread, so that the first voice made does not wait for
    // it. Any thread, any number of times; a program calls it first thing.
    static void prepare();

    SpObjectTokens GetVoices(const QString &required = {}, const QString &optional = {}) const;
    SpObjectTokens GetAudioOutputs(const QString &required = {}, const QString &optional = {}) const;

    SpObjectToken Voice() const;
    void setVoice(const SpObjectToken &token);

    // Selecting an output token replaces the output stream with a device stream for it.
    SpObjectToken AudioOutput() const;
    void setAudioOutput(const SpObjectToken &token);

    // The stream speech goes to: a device stream (SpMMAudioOut) or a file (SpFileStream).
    // Setting a stream adopts its current Format() unless format changes are allowed.
    std::shared_ptr<SpBaseStream> AudioOutputStream() const;
    void setAudioOutputStream(const std::shared_ptr<SpBaseStream> &stream);

    bool AllowAudioOutputFormatChangesOnNextSet() const;
    void setAllowAudioOutputFormatChangesOnNextSet(bool allow);

    // -10..10, 0 is the engine's normal speed; each step is a factor of 3^(1/10).
    long Rate() const;
    void setRate(long rate);
    // 0..100, linear.
    long Volume() const;
    void setVolume(long volume);

    // Queues text (or, with SVSFIsFilename, a text or wave file) and returns its stream
    // number. Without SVSFlagsAsync it returns when the speech has been played. A null text
    // with SVSFPurgeBeforeSpeak ends all speech.
    long Speak(const QString &text, quint32 flags = SVSFDefault);
    void Pause();
    void Resume();
    // Returns true when all queued speech is done; msTimeout -1 waits without limit.
    bool WaitUntilDone(long msTimeout);

Q_SIGNALS:
    void StartStream(long streamNumber, const QVariant &streamPosition);
    void EndStream(long streamNumber, const QVariant &streamPosition);
    void VoiceChange(long streamNumber, const QVariant &streamPosition, const platform::SpObjectToken &voice);
    void Bookmark(
        long streamNumber, const QVariant &streamPosition, const QString &bookmark, long bookmarkId);
    // Positions and lengths are UTF-16 offsets into the text passed to Speak.
    void Word(long streamNumber, const QVariant &streamPosition, long characterPosition, long length);
    void Sentence(long streamNumber, const QVariant &streamPosition, long characterPosition, long length);
    void Phoneme(long streamNumber, const QVariant &streamPosition, long duration, short nextPhoneId,
        int feature, short currentPhoneId);
    void Viseme(long streamNumber, const QVariant &streamPosition, long duration, int nextVisemeId,
        int feature, int currentVisemeId);
    void AudioLevel(long streamNumber, const QVariant &streamPosition, long audioLevel);
    void EnginePrivate(long streamNumber, long streamPosition, const QVariant &engineData);

private:
    void raise(const SpeechEvent &event);
    void raiseWaitingEvents();

    std::unique_ptr<SpeechEngine> m_engine;
    std::unique_ptr<SpVoicePrivate> m_private;
};

} // namespace platform
