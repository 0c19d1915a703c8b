#pragma once

#include "SpeechEvent.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class AudioSink;

// The queue of speech behind a voice: one worker thread speaks the queued streams in order,
// an event pacer hands their events over as they are heard.
class SpeechEngine
{
public:
    // deliver runs on the pacer's thread and must only queue the events elsewhere; they come in
    // batches, in order.
    explicit SpeechEngine(std::function<void(std::vector<SpeechEvent> &&)> deliver);
    ~SpeechEngine();

    void setSink(std::shared_ptr<AudioSink> sink);
    std::shared_ptr<AudioSink> sink() const;

    void setVoice(const SpObjectToken &voice);
    SpObjectToken voice() const;
    long rate() const;
    void setRate(long rate);
    long volume() const;
    void setVolume(long volume);

    // Queues speech and returns its stream number (0 when a null text only purged). Without
    // the async flag, returns once the speech has been played.
    long speak(const QString &text, quint32 flags);
    void pause();
    void resume();
    bool waitUntilDone(long msTimeout);

    // Events of an older generation were purged and are no longer raised.
    quint64 generation() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
