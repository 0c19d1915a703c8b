#pragma once

#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QThread;

// What an audio source (a sink's monitor) sounded like, on the steady clock of this process:
// parec records it as 16-bit mono on a thread of its own, and every piece that arrives dates the
// samples it ends. The earliest arrival of all bounds when sample 0 was made, so times read from
// the timeline are never earlier than the sound was (latencies measured with it err long, by at
// most the recorder's own latency of a few milliseconds).
class MonitorTimeline
{
public:
    using Clock = std::chrono::steady_clock;

    explicit MonitorTimeline(const QString &source, int sampleRate = 48000);
    ~MonitorTimeline();
    MonitorTimeline(const MonitorTimeline &) = delete;
    MonitorTimeline &operator=(const MonitorTimeline &) = delete;

    int sampleRate() const;
    // Waits until samples arrive; false when parec does not run.
    bool waitUntilRecording();
    // False once parec has ended (or could not start).
    bool isRecording() const;

    // The samples recorded so far, and the moment of a sample or the sample of a moment.
    qsizetype size() const;
    std::vector<qint16> samples() const;
    Clock::time_point timeOf(qsizetype sample) const;
    qsizetype sampleAt(Clock::time_point time) const;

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
    // These expect the recorder's mutex held and a first sample.
    qsizetype sampleAtLocked(Clock::time_point time) const;
    Clock::time_point timeOfLocked(qsizetype sample) const;
    bool loud(qsizetype firstSample) const;
    // The samples of a millisecond, the step in which loudness is judged.
    qsizetype blockSamples() const;

    std::unique_ptr<QThread> m_thread;
    Recorder *m_recorder = nullptr;
};
