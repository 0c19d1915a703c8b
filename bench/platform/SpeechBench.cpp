// Timing of the speech layer against the engine's own command line and the audio server.
//
//  1. Latency: from Speak to the first audio handed to the device, for a 1 MB English text,
//     against `espeak-ng --stdout -f` to its first output byte on the same text. Target <= 1.5.
//  2. Word timing: median distance between a Word event reaching the voice's thread and the
//     moment the first sample of its word is played by the server. Target <= 30 ms.

#include "PulseSink.h"
#include "SpVoice.h"
#include "SpeechEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int Runs = 5;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

QString englishText(qsizetype bytes)
{
    const QString sentence = QStringLiteral(
        "The reader speaks every sentence of a long document while the listener follows the words. ");
    QString text;
    text.reserve(bytes);
    while (text.size() < bytes)
        text += sentence;
    return text;
}

// A device output that notes when its first audio arrives.
class TimedSink : public PulseSink
{
public:
    using PulseSink::PulseSink;
    std::atomic<bool> wrote = false;
    Clock::time_point firstWrite;

    bool write(const char *data, qsizetype size, const AbortCheck &aborted) override
    {
        if (!wrote.exchange(true))
            firstWrite = Clock::now();
        return PulseSink::write(data, size, aborted);
    }
};

SpObjectToken englishVoice()
{
    return SpObjectToken(QStringLiteral("gmw/en-US"), QStringLiteral("English (America)"));
}

double layerLatency(const QString &text)
{
    auto sink = std::make_shared<TimedSink>(SpObjectToken(), PcmFormat());
    SpeechEngine engine([](std::vector<SpeechEvent> &&) {});
    engine.setVoice(englishVoice());
    engine.setSink(sink);
    const auto started = Clock::now();
    engine.speak(text, SVSFlagsAsync | SVSFIsNotXML);
    while (!sink->wrote)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const double latency = milliseconds(sink->firstWrite - started);
    engine.speak(QString(), SVSFPurgeBeforeSpeak);
    return latency;
}

double commandLineLatency(const QString &path)
{
    QProcess espeak;
    const auto started = Clock::now();
    espeak.start(QStringLiteral("espeak-ng"), { "-v", "en-us", "--stdout", "-f", path });
    espeak.waitForReadyRead(30000);
    const double latency = milliseconds(Clock::now() - started);
    espeak.kill();
    espeak.waitForFinished();
    return latency;
}

// Samples the server's playback position every millisecond so the moment a byte is played
// can be looked up afterwards.
class PlaybackLog
{
public:
    explicit PlaybackLog(std::shared_ptr<AudioSink> sink)
        : m_sink(std::move(sink))
    {
        m_thread = std::thread([this] {
            while (!m_stop) {
                const qint64 played = m_sink->playedPosition();
                {
                    std::lock_guard lock(m_mutex);
                    if (m_samples.empty() || m_samples.back().second != played)
                        m_samples.emplace_back(Clock::now(), played);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~PlaybackLog()
    {
        m_stop = true;
        m_thread.join();
    }

    // When the byte at position began to be played, if it has been.
    std::optional<Clock::time_point> playedAt(qint64 position)
    {
        std::lock_guard lock(m_mutex);
        for (const auto &[time, played] : m_samples) {
            if (played > position)
                return time;
        }
        return std::nullopt;
    }

private:
    std::shared_ptr<AudioSink> m_sink;
    std::atomic<bool> m_stop = false;
    std::mutex m_mutex;
    std::vector<std::pair<Clock::time_point, qint64>> m_samples;
    std::thread m_thread;
};

double wordTiming()
{
    QObject receiver;
    auto sink = std::make_shared<PulseSink>(SpObjectToken(), PcmFormat());
    std::vector<std::pair<Clock::time_point, qint64>> words; // delivery, stream position
    bool ended = false;
    SpeechEngine engine([&](std::vector<SpeechEvent> &&events) {
        QMetaObject::invokeMethod(
            &receiver,
            [&, events = std::move(events)] {
                for (const SpeechEvent &event : events) {
                    if (event.kind == SpeechEvent::Word)
                        words.emplace_back(Clock::now(), event.streamPosition);
                    ended = ended || event.kind == SpeechEvent::EndStream;
                }
            },
            Qt::QueuedConnection);
    });
    engine.setVoice(englishVoice());
    engine.setSink(sink);
    // Let the fresh stream settle, as the voice does by opening its output early.
    QTest::qWait(1500);

    PlaybackLog log(sink);
    const qint64 start = sink->writtenPosition();
    engine.speak(englishText(300), SVSFlagsAsync | SVSFIsNotXML);
    if (!QTest::qWaitFor([&] { return ended; }, 60000))
        std::printf("  the text did not end in time\n");
    QTest::qWait(50);

    std::vector<double> distances;
    for (const auto &[delivered, position] : words) {
        if (const auto played = log.playedAt(start + position))
            distances.push_back(std::abs(milliseconds(delivered - *played)));
    }
    std::printf("  word events measured: %zu of %zu\n", distances.size(), words.size());
    return median(distances);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString text = englishText(1024 * 1024);
    QTemporaryFile file;
    if (!file.open())
        return 2;
    file.write(text.toUtf8());
    file.flush();

    std::vector<double> ours;
    std::vector<double> theirs;
    layerLatency(englishText(200)); // the engine's data loads once per process
    for (int i = 0; i < Runs; ++i) {
        ours.push_back(layerLatency(text));
        theirs.push_back(commandLineLatency(file.fileName()));
    }
    const double latencyRatio = median(ours) / median(theirs);
    std::printf(
        "First audio of a 1 MB text: speech layer %.1f ms, espeak-ng command line %.1f ms, ratio %.2f "
        "(target <= 1.5)\n",
        median(ours), median(theirs), latencyRatio);

    const double timing = wordTiming();
    std::printf("Word event delivery against playback: median %.1f ms (target <= 30)\n", timing);
    return latencyRatio <= 1.5 && timing <= 30.0 ? 0 : 1;
}
