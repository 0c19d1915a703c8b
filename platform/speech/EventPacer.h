#pragma once

#include "SpeechEvent.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class AudioSink;

// Hands events over when the audio they belong to is being played: each event waits until its
// sink's played position reaches the event's position. Runs its own thread. Events that are due
// together are handed over as one batch, in order: a file written many times faster than it would
// play makes thousands of events a second.
class EventPacer
{
public:
    using Events = std::vector<SpeechEvent>;
    using Deliver = std::function<void(Events &&)>;

    explicit EventPacer(Deliver deliver);
    ~EventPacer();

    // sinkPosition is in the sink's byte positions. Events at one position keep their order.
    void post(const std::shared_ptr<AudioSink> &sink, qint64 sinkPosition, SpeechEvent event);
    // Forgets every event older than generation; the deliveries already made stay made.
    void dropBefore(quint64 generation);
    // Returns once a delivery in progress has been made, so that every later one sees the sinks
    // as they are now (a paused sink's position stands still).
    void settle();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
