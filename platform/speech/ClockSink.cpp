/*
 * Discards the audio and only counts its bytes, working out the played position from an anchor: a
 * position and the time it was reached. A write after the buffer ran dry, a flush and a change of
 * pause each move the anchor under the mutex, so time without audio is not counted as played.
 */
#include "ClockSink.h"

namespace platform {

namespace {
constexpr int BufferMilliseconds = 100;
}

ClockSink::ClockSink(const PcmFormat &format)
    : m_format(format)
    , m_capacity(qint64(format.sampleRate) * format.bytesPerFrame() * BufferMilliseconds / 1000)
{
}

qint64 ClockSink::playedLocked(Clock::time_point now) const
{
    if (m_paused)
        return m_anchorPosition;
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - m_anchorTime).count();
    // Cut down to whole frames: 1500 microseconds at 22050 Hz give 33.
    const qint64 frames = elapsed * m_format.sampleRate / 1000000;
    return std::min(m_written, m_anchorPosition + frames * m_format.bytesPerFrame());
}

bool ClockSink::write(const char *, qsizetype size, const AbortCheck &aborted)
{
    std::unique_lock lock(m_mutex);
    const auto now = Clock::now();
    if (playedLocked(now) >= m_written) {
        // The buffer ran dry: playing starts again from here, not from where the clock would be.
        m_anchorPosition = m_written;
        m_anchorTime = now;
    }
    m_written += size;
    // The clock's progress notifies nobody, hence the 5 ms polling; waiting releases the mutex, so
    // flush and setPaused can run meanwhile.
    while (!aborted() && m_written - playedLocked(Clock::now()) > m_capacity)
        m_changed.wait_for(lock, std::chrono::milliseconds(5));
    return !aborted();
}

qint64 ClockSink::writtenPosition()
{
    std::lock_guard lock(m_mutex);
    return m_written;
}

qint64 ClockSink::playedPosition()
{
    std::lock_guard lock(m_mutex);
    return playedLocked(Clock::now());
}

void ClockSink::flush()
{
    std::lock_guard lock(m_mutex);
    const auto now = Clock::now();
    m_written = playedLocked(now);
    m_anchorPosition = m_written;
    m_anchorTime = now;
    m_changed.notify_all();
}

void ClockSink::setPaused(bool paused)
{
    std::lock_guard lock(m_mutex);
    if (paused == m_paused)
        return;
    const auto now = Clock::now();
    // Must come before m_paused changes: pausing counts the time elapsed so far, resuming keeps
    // the frozen position.
    m_anchorPosition = playedLocked(now);
    m_anchorTime = now;
    m_paused = paused;
    m_changed.notify_all();
}

void ClockSink::wake()
{
    m_changed.notify_all();
}

} // namespace platform
