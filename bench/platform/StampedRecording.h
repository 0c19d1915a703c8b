#pragma once

#include <QString>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

// Records a source (a sink's monitor) as 16-bit mono samples at 22050 Hz through parec, and knows
// when each sample reached the monitor: the recording's start is the arrival of the read that came
// soonest after its samples, less their length.
class StampedRecording
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int SampleRate = 22050;

    explicit StampedRecording(const QString &source);
    ~StampedRecording();
    StampedRecording(const StampedRecording &) = delete;
    StampedRecording &operator=(const StampedRecording &) = delete;

    // False once parec has ended (or could not start).
    bool isRecording() const;
    qint64 size() const;
    std::vector<qint16> samples() const;
    Clock::time_point timeOf(double sampleIndex) const;
    qint64 indexAt(Clock::time_point time) const;
    // The first sample at or after `from` louder than about -40 dBFS, or -1.
    qint64 firstSoundFrom(qint64 from) const;

private:
    void read(int fd);

    int m_pid = -1;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    std::vector<qint16> m_samples;
    Clock::time_point m_start = Clock::time_point::max();
    bool m_ended = false;
};
