/*
 * Runs parec as a child process and gathers its output on a reader thread, so that sample indexes
 * can be turned into steady-clock times and back. The thread appends samples and moves the
 * estimated start under the mutex that the queries also take. The destructor ends the child first:
 * that closes the pipe's last write end, and the thread can then be joined.
 */
#include "StampedRecording.h"

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr qint16 SoundLevel = 330; // about -40 dBFS
}

StampedRecording::StampedRecording(const QString &source)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    const QByteArray device = source.toUtf8();
    m_pid = fork();
    if (m_pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        // Small fragments: each read arrives within a few milliseconds of its last sample.
        execlp("parec", "parec", "-d", device.constData(), "--format=s16le", "--rate=22050", "--channels=1",
            "--raw", "--latency-msec=5", static_cast<char *>(nullptr));
        // Reached only when execlp fails; _exit skips the exit handlers and buffered output the
        // child copied from its parent.
        _exit(127);
    }
    // The reader gets end of file only when no write end is left open, the parent's included.
    close(fds[1]);
    m_reader = std::thread([this, fd = fds[0]] { read(fd); });
}

StampedRecording::~StampedRecording()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_reader.joinable())
        m_reader.join();
}

void StampedRecording::read(int fd)
{
    std::vector<char> buffer(4096);
    QByteArray odd;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        const Clock::time_point now = Clock::now();
        if (got <= 0)
            break;
        odd.append(buffer.data(), qsizetype(got));
        std::lock_guard lock(m_mutex);
        // A read may end inside a sample: of 5 bytes, 4 become two samples and the fifth waits for
        // the next read.
        const qsizetype whole = odd.size() / 2 * 2;
        const auto *samples = reinterpret_cast<const qint16 *>(odd.constData());
        m_samples.insert(m_samples.end(), samples, samples + whole / 2);
        odd.remove(0, whole);
        const auto length = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(double(m_samples.size()) / SampleRate));
        // Delays only make a read later, so the earliest estimate wins: 2205 samples (100 ms)
        // complete at 1000 ms put the start at 900 ms or before.
        m_start = std::min(m_start, now - length);
    }
    close(fd);
    std::lock_guard lock(m_mutex);
    m_ended = true;
}

bool StampedRecording::isRecording() const
{
    std::lock_guard lock(m_mutex);
    return m_pid > 0 && !m_ended;
}

qint64 StampedRecording::size() const
{
    std::lock_guard lock(m_mutex);
    return qint64(m_samples.size());
}

std::vector<qint16> StampedRecording::samples() const
{
    std::lock_guard lock(m_mutex);
    return m_samples;
}

StampedRecording::Clock::time_point StampedRecording::timeOf(double sampleIndex) const
{
    std::lock_guard lock(m_mutex);
    return m_start
        + std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(sampleIndex / SampleRate));
}

qint64 StampedRecording::indexAt(Clock::time_point time) const
{
    std::lock_guard lock(m_mutex);
    // The cast drops the fraction: 10 ms after the start is 220.5 samples, so index 220.
    return qint64(std::chrono::duration<double>(time - m_start).count() * SampleRate);
}

qint64 StampedRecording::firstSoundFrom(qint64 from) const
{
    std::lock_guard lock(m_mutex);
    for (qint64 i = std::max<qint64>(from, 0); i < qint64(m_samples.size()); ++i) {
        if (std::abs(m_samples[size_t(i)]) > SoundLevel)
            return i;
    }
    return -1;
}
