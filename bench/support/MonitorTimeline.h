#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

class QThread;

// What an audio source (a sink's monitor) sounded like, on the steady clock of this process:
// parec records it on a thread of its own, and every piece that arrives dates the samples it
// ends. The earliest arrival of all bounds when sample 0 was made, so times read from the
// timeline are never earlier than the sound was (latencies measured with it err long, by at
// most the recorder's own latency of a few milliseconds).
class MonitorTimeline
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int SampleRate = 48000;

    explicit MonitorTimeline(const QString &source);
    ~MonitorTimeline();
    MonitorTimeline(const MonitorTimeline &) = delete;
    MonitorTimeline &operator=(const MonitorTimeline &) = delete;

    // Waits until samples arrive; false when parec does not run.
    bool waitUntilRecording();

    // The first moment at or after `from` when the source is sounding (a millisecond above
    // -40 dBFS), within the samples recorded so far.
    std::optional<Clock::time_point> firstSound(Clock::time_point from) const;
    // The moment after `from` from which the source stays silent for at least `quiet`.
    std::optional<Clock::time_point> silenceAfter(
        Clock::time_point from, std::chrono::milliseconds quiet) const;
    // Whether the latest `span` of what was recorded holds sound.
    bool soundingNow(std::chrono::milliseconds span) const;

private:
    struct Recorder;
    qsizetype sampleAt(Clock::time_point time) const;
    Clock::time_point timeOf(qsizetype sample) const;
    bool loud(qsizetype firstSample) const;

    std::unique_ptr<QThread> m_thread;
    Recorder *m_recorder = nullptr;
};
