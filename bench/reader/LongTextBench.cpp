// Run with QT_QPA_PLATFORM=offscreen on a release build with an audio server
// (scripts/start-audio). Texts of 1, 10 and 64 MB as a file, in three shapes (BenchTexts.h),
// opened and spoken through the window as a person does. Targets: the window's event loop never
// held up for more than 50 ms while a text is opened or spoken (the idle window's is the peer);
// Stop to silence at the sink within 20 ms; resident memory at most 3 times the text's UTF-16
// size; the time to open a text in proportion to its length; Speak to first sound on 10 MB at
// most 0.3 times the espeak-ng command line's on the same text and sink.
#include "AudioServer.h"
#include "BenchTexts.h"
#include "LoopGaps.h"
#include "Main.h"
#include "MonitorTimeline.h"
#include "ResidentMemory.h"
#include "SpVoice.h"
#include "SpeakingReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <textbox/TextBox.h>
#include <vector>

namespace {

using bench::Shape;
using namespace std::chrono_literals;
using Clock = MonitorTimeline::Clock;

double msSince(Clock::time_point from, Clock::time_point to = Clock::now())
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A text file of the shape, as large as the reader opens (64 MB counts UTF-8 bytes); its length
// in UTF-16 code units goes to length.
QString writeText(const QTemporaryDir &folder, benchmark::State &state, qsizetype &length)
{
    const qsizetype megabytes = state.range(0);
    const Shape shape = Shape(state.range(1));
    QString text = bench::shapedText(megabytes * bench::OneMegabyte, shape);
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > 64 * bench::OneMegabyte) {
        bytes.truncate(64 * bench::OneMegabyte);
        while (!bytes.isEmpty() && (quint8(bytes.back()) & 0xC0) == 0x80)
            bytes.chop(1);
        bytes.chop(1);
    }
    length = QString::fromUtf8(bytes).size();
    text.clear();
    const QString path = folder.filePath(QStringLiteral("text.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        state.SkipWithError("cannot write the text file");
    state.SetLabel(bench::shapeName(shape));
    return path;
}

void BM_OpenText(benchmark::State &state)
{
    QTemporaryDir folder;
    qsizetype length = 0;
    const QString path = writeText(folder, state, length);
    const TestSink sink;
    SpeakingReader reader;
    if (!reader.load(sink))
        return state.SkipWithError("the window did not load");
    for (auto _ : state) {
        LoopGaps gaps;
        runUntil([] { return false; }, 500);
        state.counters["idle_gap_ms"] = gaps.longestMs();
        gaps.reset();
        const Clock::time_point start = Clock::now();
        if (!reader.open(path))
            return state.SkipWithError("the text was not shown");
        state.counters["open_ms"] = msSince(start);
        runUntil([] { return false; }, 200);
        state.counters["opening_gap_ms"] = gaps.longestMs();
    }
    const double utf16 = double(length) * 2 / double(bench::OneMegabyte);
    state.counters["utf16_MB"] = utf16;
    state.counters["resident_MB"] = residentMiB();
    state.counters["resident_per_utf16"] = residentMiB() / utf16;
}
BENCHMARK(BM_OpenText)
    ->ArgsProduct(
        { { 1, 10, 64 }, { int(Shape::Paragraphs), int(Shape::OneParagraph), int(Shape::NoSpaces) } })
    ->ArgNames({ "MB", "shape" })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Speaks an opened text for a few seconds, then stops it: Speak to the first sound and the first
// word event, the longest hold-up of the window's loop while speaking and highlighting, the
// memory while speaking, Stop to silence at the sink.
void BM_SpeakText(benchmark::State &state)
{
    QTemporaryDir folder;
    qsizetype length = 0;
    const QString path = writeText(folder, state, length);
    const TestSink sink;
    if (!sink.isLoaded())
        return state.SkipWithError("no audio server to load a sink on");
    MonitorTimeline monitor(sink.monitor());
    SpeakingReader reader;
    if (!reader.load(sink) || !monitor.waitUntilRecording())
        return state.SkipWithError("the window did not load or the sink is not recorded");
    if (!reader.open(path))
        return state.SkipWithError("the text was not shown");
    int words = 0;
    QObject::connect(reader.window.Voice(), &platform::SpVoice::Word, [&words] { ++words; });
    for (auto _ : state) {
        words = 0;
        LoopGaps gaps;
        const Clock::time_point start = Clock::now();
        bench::click(reader.window, "SpeakBtn");
        runUntil([&words] { return words > 0; }, 60000);
        state.counters["first_word_ms"] = msSince(start);
        runUntil([&] { return monitor.firstSound(start).has_value(); }, 60000);
        if (const auto sound = monitor.firstSound(start))
            state.counters["first_sound_ms"] = msSince(start, *sound);
        runUntil([] { return false; }, 4000);
        state.counters["speaking_gap_ms"] = gaps.longestMs();
        state.counters["words_per_s"] = words / 4.0;
        state.counters["resident_per_utf16"]
            = residentMiB() / (double(length) * 2 / double(bench::OneMegabyte));

        // Stop in the middle of a word, not in a pause between two.
        runUntil([&monitor] { return monitor.soundingNow(5ms); }, 10000);
        const Clock::time_point stop = Clock::now();
        bench::click(reader.window, "StopBtn");
        runUntil([&] { return monitor.silenceAfter(stop, 500ms).has_value(); }, 10000);
        if (const auto silence = monitor.silenceAfter(stop, 500ms))
            state.counters["stop_to_silence_ms"] = msSince(stop, *silence);
    }
}
BENCHMARK(BM_SpeakText)
    ->ArgsProduct(
        { { 1, 10, 64 }, { int(Shape::Paragraphs), int(Shape::OneParagraph), int(Shape::NoSpaces) } })
    ->ArgNames({ "MB", "shape" })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The peer of Speak to first sound: espeak-ng's command line on the same 10 MB file and sink.
void BM_EspeakFirstSound(benchmark::State &state)
{
    QTemporaryDir folder;
    qsizetype length = 0;
    const QString path = writeText(folder, state, length);
    const TestSink sink;
    MonitorTimeline monitor(sink.monitor());
    if (!sink.isLoaded() || !monitor.waitUntilRecording())
        return state.SkipWithError("no sink to record");
    for (auto _ : state) {
        QProcess espeak;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SINK"), sink.name());
        espeak.setProcessEnvironment(environment);
        const Clock::time_point start = Clock::now();
        espeak.start(QStringLiteral("espeak-ng"),
            { QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-f"), path });
        runUntil([&] { return monitor.firstSound(start).has_value(); }, 120000);
        if (const auto sound = monitor.firstSound(start))
            state.counters["first_sound_ms"] = msSince(start, *sound);
        espeak.kill();
        espeak.waitForFinished();
    }
}
BENCHMARK(BM_EspeakFirstSound)
    ->Args({ 10, int(Shape::Paragraphs) })
    ->Args({ 10, int(Shape::OneParagraph) })
    ->ArgNames({ "MB", "shape" })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A click on Speak to the first sound at the sink's monitor for one short sentence, the figure the
// speech layer's bench gives for its API: cold is the first click on a window just loaded, whose
// voice has not spoken yet; warm the median of later clicks, each after the window sat idle for
// half a second as between two clicks.
void BM_ClickSpeakFirstSound(benchmark::State &state)
{
    const TestSink sink;
    if (!sink.isLoaded())
        return state.SkipWithError("no audio server to load a sink on");
    MonitorTimeline monitor(sink.monitor());
    if (!monitor.waitUntilRecording())
        return state.SkipWithError("the sink is not recorded");
    for (auto _ : state) {
        SpeakingReader reader;
        if (!reader.load(sink))
            return state.SkipWithError("the window did not load");
        reader.text()->setPlainText(QStringLiteral("Ready when you are."));
        std::vector<double> times;
        for (int click = 0; click < 6; ++click) {
            runUntil([] { return false; }, 500);
            const Clock::time_point start = Clock::now();
            bench::click(reader.window, "SpeakBtn");
            runUntil([&] { return monitor.firstSound(start).has_value(); }, 10000);
            const std::optional<Clock::time_point> sound = monitor.firstSound(start);
            if (!sound)
                return state.SkipWithError("the sentence was not heard");
            times.push_back(msSince(start, *sound));
            runUntil([&reader] { return !reader.window.Speaking(); }, 10000);
        }
        state.counters["cold_first_sound_ms"] = times.front();
        std::sort(times.begin() + 1, times.end());
        state.counters["warm_first_sound_ms"] = times[times.size() / 2];
    }
}
BENCHMARK(BM_ClickSpeakFirstSound)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
