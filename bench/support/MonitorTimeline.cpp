#include "MonitorTimeline.h"

#include <QProcess>
#include <QThread>
#include <cmath>

namespace {
constexpr qsizetype BlockSamples = MonitorTimeline::SampleRate / 1000;
// -40 dBFS: speech is well above it, a silent sink far below.
constexpr double LoudRms = 0.01 * 32768;
constexpr int SilentPeak = 4;

double seconds(qsizetype samples)
{
    return double(samples) / MonitorTimeline::SampleRate;
}
} // namespace

// Runs on the recording thread; the timeline reads its samples under the mutex.
struct MonitorTimeline::Recorder : QObject
{
    explicit Recorder(const QString &source)
        : m_source(source)
    {
    }

    void start()
    {
        m_parec = new QProcess(this);
        connect(m_parec, &QProcess::readyReadStandardOutput, this, [this] { take(); });
        m_parec->start(QStringLiteral("parec"),
            { QStringLiteral("-d"), m_source, QStringLiteral("--format=s16le"),
                QStringLiteral("--rate=%1").arg(SampleRate), QStringLiteral("--channels=1"),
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
        const Clock::time_point now = Clock::now();
        std::lock_guard lock(mutex);
        samples += bytes;
        const qsizetype count = samples.size() / 2;
        const Clock::time_point start = now
            - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds(count)));
        if (!firstSample || start < *firstSample)
            firstSample = start;
    }

    mutable std::mutex mutex;
    QByteArray samples;
    std::optional<Clock::time_point> firstSample;

private:
    QString m_source;
    QProcess *m_parec = nullptr;
};

MonitorTimeline::MonitorTimeline(const QString &source)
    : m_thread(std::make_unique<QThread>())
{
    m_recorder = new Recorder(source);
    m_recorder->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_recorder, &QObject::deleteLater);
    m_thread->start();
    QMetaObject::invokeMethod(m_recorder, [this] { m_recorder->start(); });
}

MonitorTimeline::~MonitorTimeline()
{
    QMetaObject::invokeMethod(
        m_recorder, [this] { m_recorder->stop(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

bool MonitorTimeline::waitUntilRecording()
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        {
            std::lock_guard lock(m_recorder->mutex);
            if (m_recorder->samples.size() > 2 * SampleRate / 10)
                return true;
        }
        QThread::msleep(10);
    }
    return false;
}

qsizetype MonitorTimeline::sampleAt(Clock::time_point time) const
{
    const double since = std::chrono::duration<double>(time - *m_recorder->firstSample).count();
    return std::max<qsizetype>(0, qsizetype(std::floor(since * SampleRate)));
}

MonitorTimeline::Clock::time_point MonitorTimeline::timeOf(qsizetype sample) const
{
    return *m_recorder->firstSample
        + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds(sample)));
}

bool MonitorTimeline::loud(qsizetype firstSample) const
{
    const auto *data = reinterpret_cast<const qint16 *>(m_recorder->samples.constData());
    double squares = 0;
    for (qsizetype i = firstSample; i < firstSample + BlockSamples; ++i)
        squares += double(data[i]) * data[i];
    return std::sqrt(squares / BlockSamples) > LoudRms;
}

std::optional<MonitorTimeline::Clock::time_point> MonitorTimeline::firstSound(Clock::time_point from) const
{
    std::lock_guard lock(m_recorder->mutex);
    if (!m_recorder->firstSample)
        return std::nullopt;
    const qsizetype count = m_recorder->samples.size() / 2;
    for (qsizetype at = sampleAt(from); at + BlockSamples <= count; at += BlockSamples) {
        if (loud(at))
            return timeOf(at);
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
    const qsizetype needed = qsizetype(quiet.count()) * SampleRate / 1000;
    qsizetype silentFrom = sampleAt(from);
    for (qsizetype at = silentFrom; at < count; ++at) {
        if (std::abs(data[at]) > SilentPeak)
            silentFrom = at + 1;
        else if (at + 1 - silentFrom >= needed)
            return timeOf(silentFrom);
    }
    return std::nullopt;
}

bool MonitorTimeline::soundingNow(std::chrono::milliseconds span) const
{
    std::lock_guard lock(m_recorder->mutex);
    const qsizetype count = m_recorder->samples.size() / 2;
    const qsizetype blocks = qsizetype(span.count());
    for (qsizetype at = count - blocks * BlockSamples; at >= 0 && at + BlockSamples <= count;
         at += BlockSamples) {
        if (loud(at))
            return true;
    }
    return false;
}
