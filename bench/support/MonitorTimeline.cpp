/*
 * Gathers parec's raw output in one growing byte array and answers questions about sound and time
 * by scanning it. A Recorder living on its own thread appends the pieces and estimates when sample
 * 0 was made; the public methods run on the caller's thread and lock the recorder's mutex while
 * they read. That mutex is not recursive, so code already holding it uses loud() and the Locked
 * helpers, which take no lock. An estimate can still move earlier while recording goes on, and the
 * times read from it move along.
 */
#include "MonitorTimeline.h"

#include <QProcess>
#include <QThread>
#include <cmath>

namespace {
// -40 dBFS: speech is well above it, a silent sink far below.
constexpr double LoudRms = 0.01 * 32768;
// Bounds a single sample, not an RMS: 4 is still silence, 5 is not. A faint tail between this and
// LoudRms counts neither as sound nor as silence.
constexpr int SilentPeak = 4;
} // namespace

// Runs on the recording thread; the timeline reads its samples under the mutex.
struct MonitorTimeline::Recorder : QObject
{
    Recorder(const QString &source, int rate)
        : rate(rate)
        , m_source(source)
    {
    }

    void start()
    {
        // Created here and not in the constructor, because the process must belong to the
        // recording thread, where start() runs.
        m_parec = new QProcess(this);
        connect(m_parec, &QProcess::readyReadStandardOutput, this, [this] { take(); });
        connect(m_parec, &QProcess::finished, this, [this] { ended(); });
        // QProcess does not emit finished when the program could not be started, so that case has
        // to clear running itself.
        connect(m_parec, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                ended();
        });
        // Small fragments: each piece arrives within a few milliseconds of its last sample.
        m_parec->start(QStringLiteral("parec"),
            { QStringLiteral("-d"), m_source, QStringLiteral("--format=s16le"),
                QStringLiteral("--rate=%1").arg(rate), QStringLiteral("--channels=1"),
                QStringLiteral("--raw"), QStringLiteral("--latency-msec=2"),
                QStringLiteral("--process-time-msec=1") });
    }

    void stop()
    {
        m_parec->kill();
        m_parec->waitForFinished();
    }

    void take()
    {
        const QByteArray bytes = m_parec->readAllStandardOutput();
        // Read before locking, so that waiting for a long scan to release the mutex does not date
        // the samples late.
        const Clock::time_point now = Clock::now();
        std::lock_guard lock(mutex);
        samples += bytes;
        const qsizetype count = samples.size() / 2;
        // With 4800 samples at 48000 Hz, sample 0 is put 100 ms before now. An odd last byte is
        // left out of the count until its other half arrives.
        const Clock::time_point start = now
            - std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(double(count) / rate));
        // A delayed piece gives too late a start, so the earliest estimate is the closest one.
        if (!firstSample || start < *firstSample)
            firstSample = start;
    }

    void ended()
    {
        std::lock_guard lock(mutex);
        running = false;
    }

    const int rate;
    mutable std::mutex mutex;
    QByteArray samples;
    std::optional<Clock::time_point> firstSample;
    // True from the beginning, so waitUntilRecording() does not give up before the queued start()
    // has run.
    bool running = true;

private:
    QString m_source;
    QProcess *m_parec = nullptr;
};

MonitorTimeline::MonitorTimeline(const QString &source, int sampleRate)
    : m_thread(std::make_unique<QThread>())
{
    m_recorder = new Recorder(source, sampleRate);
    // Moving to another thread needs an object without a parent; deleteLater on the thread's end
    // frees it instead.
    m_recorder->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_recorder, &QObject::deleteLater);
    m_thread->start();
    QMetaObject::invokeMethod(m_recorder, [this] { m_recorder->start(); });
}

MonitorTimeline::~MonitorTimeline()
{
    // Blocks until parec is gone, and must precede quit(): without a running event loop the call
    // would never be served. The start() queued by the constructor runs first, so m_parec is set
    // by then.
    QMetaObject::invokeMethod(
        m_recorder, [this] { m_recorder->stop(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

int MonitorTimeline::sampleRate() const
{
    return m_recorder->rate;
}

qsizetype MonitorTimeline::blockSamples() const
{
    // Rounds down: 48 samples at 48000 Hz, 44 at 44100 Hz.
    return m_recorder->rate / 1000;
}

bool MonitorTimeline::waitUntilRecording()
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        {
            std::lock_guard lock(m_recorder->mutex);
            // Compares bytes, two to a sample: at 48000 Hz more than 9600, a tenth of a second of
            // sound. The lock ends with this block, so the recorder can append during the sleep.
            if (m_recorder->samples.size() > 2 * sampleRate() / 10)
                return true;
            if (!m_recorder->running)
                return false;
        }
        QThread::msleep(10);
    }
    return false;
}

bool MonitorTimeline::isRecording() const
{
    std::lock_guard lock(m_recorder->mutex);
    return m_recorder->running;
}

qsizetype MonitorTimeline::size() const
{
    std::lock_guard lock(m_recorder->mutex);
    return m_recorder->samples.size() / 2;
}

std::vector<qint16> MonitorTimeline::samples() const
{
    std::lock_guard lock(m_recorder->mutex);
    const auto *data = reinterpret_cast<const qint16 *>(m_recorder->samples.constData());
    return std::vector<qint16>(data, data + m_recorder->samples.size() / 2);
}

MonitorTimeline::Clock::time_point MonitorTimeline::timeOf(qsizetype sample) const
{
    std::lock_guard lock(m_recorder->mutex);
    // Before anything has arrived, the answer is a moment later than any other.
    return m_recorder->firstSample ? timeOfLocked(sample) : Clock::time_point::max();
}

qsizetype MonitorTimeline::sampleAt(Clock::time_point time) const
{
    std::lock_guard lock(m_recorder->mutex);
    return m_recorder->firstSample ? sampleAtLocked(time) : 0;
}

qsizetype MonitorTimeline::sampleAtLocked(Clock::time_point time) const
{
    const double since = std::chrono::duration<double>(time - *m_recorder->firstSample).count();
    // A moment before sample 0 gives 0; one after the recording gives an index past its end, so
    // callers check against the count.
    return std::max<qsizetype>(0, qsizetype(std::floor(since * sampleRate())));
}

MonitorTimeline::Clock::time_point MonitorTimeline::timeOfLocked(qsizetype sample) const
{
    return *m_recorder->firstSample
        + std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(double(sample) / sampleRate()));
}

bool MonitorTimeline::loud(qsizetype firstSample) const
{
    // The caller makes sure that a whole block lies within the samples.
    const auto *data = reinterpret_cast<const qint16 *>(m_recorder->samples.constData());
    double squares = 0;
    for (qsizetype i = firstSample; i < firstSample + blockSamples(); ++i)
        squares += double(data[i]) * data[i];
    return std::sqrt(squares / double(blockSamples())) > LoudRms;
}

std::optional<MonitorTimeline::Clock::time_point> MonitorTimeline::firstSound(Clock::time_point from) const
{
    std::lock_guard lock(m_recorder->mutex);
    if (!m_recorder->firstSample)
        return std::nullopt;
    const qsizetype count = m_recorder->samples.size() / 2;
    // An incomplete block at the end is not judged; a later call will see it whole.
    for (qsizetype at = sampleAtLocked(from); at + blockSamples() <= count; at += blockSamples()) {
        // The block holding `from` may begin before it.
        if (loud(at))
            return std::max(from, timeOfLocked(at));
    }
    return std::nullopt;
}

std::optional<MonitorTimeline::Clock::time_point> MonitorTimeline::silenceAfter(
    Clock::time_point from, std::chrono::milliseconds quiet) const
{
    std::lock_guard lock(m_recorder->mutex);
    if (!m_recorder->firstSample)
        return std::nullopt;
    const auto *data = reinterpret_cast<const qint16 *>(m_recorder->samples.constData());
    const qsizetype count = m_recorder->samples.size() / 2;
    // Multiplying first keeps the fraction of a block: 250 ms at 44100 Hz is 11025 samples, not
    // 250 times 44.
    const qsizetype needed = qsizetype(quiet.count()) * sampleRate() / 1000;
    qsizetype silentFrom = sampleAtLocked(from);
    for (qsizetype at = silentFrom; at < count; ++at) {
        // A sample above the peak restarts the stretch just after it. With 4800 needed and the
        // last such sample at 1000, the stretch starts at 1001 and is long enough at 5800; the
        // time returned is that of 1001.
        if (std::abs(data[at]) > SilentPeak)
            silentFrom = at + 1;
        else if (at + 1 - silentFrom >= needed)
            return timeOfLocked(silentFrom);
    }
    return std::nullopt;
}

bool MonitorTimeline::soundingNow(std::chrono::milliseconds span) const
{
    std::lock_guard lock(m_recorder->mutex);
    const qsizetype count = m_recorder->samples.size() / 2;
    const qsizetype blocks = qsizetype(span.count());
    // Blocks are counted back from the newest sample. A span longer than the recording starts
    // below 0, so the loop does not run and the answer is false.
    for (qsizetype at = count - blocks * blockSamples(); at >= 0 && at + blockSamples() <= count;
         at += blockSamples()) {
        if (loud(at))
            return true;
    }
    return false;
}
