#pragma once

#include "SpStreams.h"

#include <QtGlobal>
#include <atomic>
#include <functional>

namespace platform {

// Where converted audio goes. Positions are byte offsets in the sink's format since it opened;
// events are timed by playedPosition(), never by what was written.
class AudioSink
{
public:
    using AbortCheck = std::function<bool()>;

    virtual ~AudioSink() = default;

    virtual PcmFormat format() const = 0;
    // Blocks while the sink is full; returns false when aborted or when the output failed (data
    // may be partly written).
    virtual bool write(const char *data, qsizetype size, const AbortCheck &aborted) = 0;
    virtual qint64 writtenPosition() = 0;
    virtual qint64 playedPosition() = 0;
    // Drops everything not yet played.
    virtual void flush() = 0;
    virtual void setPaused(bool paused) = 0;
    // Nothing more to play for now: a device may stop its stream until the next write.
    virtual void idle() { }
    // Wakes a blocked write so it can see its abort condition.
    virtual void wake() { }
    // Takes audio as fast as it is made (a file): it may be synthesized ahead, on several cores.
    virtual bool writesAtOnce() const { return false; }
    // While a stream is being written, more audio is coming: an event at the last position
    // written waits for the audio after it rather than firing before the sound starts.
    void setStreaming(bool streaming) { m_streaming = streaming; }
    bool isStreaming() const { return m_streaming; }

private:
    std::atomic<bool> m_streaming = false;
};

} // namespace platform
