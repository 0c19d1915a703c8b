#pragma once

#include "AudioSink.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform {

// Used when there is no audio server: the audio is consumed in real time against a clock, so
// speech takes as long and raises its events as if it were heard.
class ClockSink : public AudioSink
{
public:
    explicit ClockSink(const PcmFormat &format);

    PcmFormat format() const override { return m_format; }
    bool write(const char *data, qsizetype size, const AbortCheck &aborted) override;
    qint64 writtenPosition() override;
    qint64 playedPosition() override;
    void flush() override;
    void setPaused(bool paused) override;
    void wake() override;

private:
    using Clock = std::chrono::steady_clock;
    qint64 playedLocked(Clock::time_point now) const;

    const PcmFormat m_format;
    const qint64 m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    qint64 m_written = 0;
    qint64 m_anchorPosition = 0;
    Clock::time_point m_anchorTime = Clock::now();
    bool m_paused = false;
};

} // namespace platform
