// Run with QT_QPA_PLATFORM=offscreen on a release build. Targets: saving a 100 KB English text
// to a wave file takes at most 1.2 times as long as `espeak-ng -w` on the same text in
// SAFT22kHz16BitMono and 1.5 times in SAFT48kHz16BitStereo; saving it to MP3 at 22 kHz mono
// takes at most as long as `espeak-ng -w` followed by `lame` at the same bit rate, and its subtitles start each
// sentence within 50 ms (median) of where its sound starts in the MP3; while 1 MB is saved the window's
// event loop is never held up for more than 50 ms (against the idle window's); a word typed into the
// translation panel shows its meaning within 1 ms (median). The panel's slide is timed for reference.
#include "BenchTexts.h"
#include "LoopGaps.h"
#include "Main.h"
#include "SoundDecoders.h"
#include "SubtitleFiles.h"

#include <CommonDialog.h>
#include <MessageBox.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <limits>
#include <textbox/TextBox.h>

namespace {

template <typename Control> Control *find(const reader::Main &window, const char *name)
{
    return window.findChild<Control *>(QLatin1String(name));
}

// A 100 KB English text in the window and in a text file for the peers, an English voice, the
// format, and every message box answered. Returns the text file; empty, with the benchmark
// skipped, when that failed.
QString prepareSave(
    benchmark::State &state, reader::Main &window, const QTemporaryDir &folder, const char *format)
{
    const QString text = bench::englishText(100 * 1024);
    const QString textFile = folder.filePath(QStringLiteral("text.txt"));
    QFile file(textFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) {
        state.SkipWithError("cannot write the text file");
        return {};
    }
    if (!window.Load()) {
        state.SkipWithError("the window did not load");
        return {};
    }
    auto *voices = find<QComboBox>(window, "VoiceCB");
    voices->setCurrentIndex(voices->findData(QStringLiteral("gmw/en-US")));
    auto *formats = find<QComboBox>(window, "FormatCB");
    formats->setCurrentIndex(formats->findText(QLatin1String(format)));
    find<textbox::TextBox>(window, "Maintxt")->setPlainText(text);
    platform::setMessageBoxAnswerer([](const platform::MessageBoxRequest &request) {
        return request.buttons & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
    });
    return textFile;
}

// Each iteration saves the text through the window, then has espeak-ng write the same text.
void BM_SaveToWaveAgainstEspeak(benchmark::State &state)
{
    const char *format = state.range(0) == 22 ? "SAFT22kHz16BitMono" : "SAFT48kHz16BitStereo";
    QTemporaryDir folder;
    reader::Main window;
    const QString textFile = prepareSave(state, window, folder, format);
    if (textFile.isEmpty())
        return;

    double ours = 0;
    double espeak = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        platform::CommonDialog::setNextAnswer({ true, folder.filePath(QStringLiteral("reader.wav")) });
        timer.start();
        bench::click(window, "menuFileSaveToWave");
        ours += double(timer.nsecsElapsed()) / 1e9;

        timer.start();
        QProcess::execute(QStringLiteral("espeak-ng"),
            { QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-w"),
                folder.filePath(QStringLiteral("espeak.wav")), QStringLiteral("-f"), textFile });
        espeak += double(timer.nsecsElapsed()) / 1e9;
        QCoreApplication::processEvents();
    }
    platform::setMessageBoxAnswerer({});
    state.counters["reader_s"] = ours / double(state.iterations());
    state.counters["espeak_s"] = espeak / double(state.iterations());
    state.counters["ratio"] = ours / espeak;
}
BENCHMARK(BM_SaveToWaveAgainstEspeak)
    ->Arg(22)
    ->Arg(39)
    ->ArgName("format")
    ->Iterations(2)
    ->Unit(benchmark::kSecond);

// The average bit rate of a sound file, as FFmpeg reads it.
int averageKbps(const QString &path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                              QStringLiteral("format=bit_rate"), QStringLiteral("-of"),
                                              QStringLiteral("default=nw=1:nk=1"), path });
    probe.waitForFinished();
    return int(probe.readAllStandardOutput().trimmed().toLongLong() / 1000);
}

// Each iteration saves the text to MP3 through the window (encoded while it is spoken), then has
// espeak-ng write it to a wave file and lame encode that. Afterwards the subtitles' sentence
// starts are held against the starts of sound after a pause in the MP3 as libsndfile decodes it.
void BM_SaveToMp3AgainstEspeakAndLame(benchmark::State &state)
{
    QTemporaryDir folder;
    reader::Main window;
    const QString textFile = prepareSave(state, window, folder, "SAFT22kHz16BitMono");
    if (textFile.isEmpty())
        return;

    const QString mp3 = folder.filePath(QStringLiteral("reader.mp3"));
    const QString peerWave = folder.filePath(QStringLiteral("espeak.wav"));
    double ours = 0;
    double peer = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        platform::CommonDialog::setNextAnswer({ true, mp3 });
        timer.start();
        bench::click(window, "menuFileSaveToWave");
        ours += double(timer.nsecsElapsed()) / 1e9;
        // lame's default is 128 kbps CBR, far from what we write: the peer gets our bit rate.
        const int kbps = averageKbps(mp3);

        timer.start();
        QProcess::execute(QStringLiteral("espeak-ng"),
            { QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-w"), peerWave,
                QStringLiteral("-f"), textFile });
        QProcess::execute(QStringLiteral("lame"),
            { QStringLiteral("--quiet"), QStringLiteral("--abr"), QString::number(kbps), peerWave,
                folder.filePath(QStringLiteral("espeak.mp3")) });
        peer += double(timer.nsecsElapsed()) / 1e9;
        QCoreApplication::processEvents();
    }
    platform::setMessageBoxAnswerer({});
    state.counters["reader_s"] = ours / double(state.iterations());
    state.counters["espeak_lame_s"] = peer / double(state.iterations());
    state.counters["kbps"] = averageKbps(mp3);
    state.counters["ratio"] = ours / peer;

    const WaveFile decoded
        = decodeSoundFile(SoundDecoder::Libsndfile, mp3, folder.filePath(QStringLiteral("decoded.wav")));
    const QList<qint64> onsets = soundOnsetsMs(decoded.data, decoded.sampleRate, decoded.channels, 220);
    const QList<SubtitleCue> cues = readSrt(folder.filePath(QStringLiteral("reader.srt")));
    if (onsets.isEmpty() || cues.isEmpty())
        return state.SkipWithError("no sentence starts in the MP3 or no subtitles");
    std::vector<double> errors;
    for (const SubtitleCue &cue : cues) {
        const auto next = std::lower_bound(onsets.begin(), onsets.end(), cue.start);
        qint64 error = next == onsets.end() ? std::numeric_limits<qint64>::max() : *next - cue.start;
        if (next != onsets.begin())
            error = std::min(error, cue.start - *std::prev(next));
        errors.push_back(double(error));
    }
    std::sort(errors.begin(), errors.end());
    state.counters["sentences"] = double(cues.size());
    state.counters["sound_starts"] = double(onsets.size());
    state.counters["subtitle_error_median_ms"] = errors[errors.size() / 2];
    state.counters["subtitle_error_p90_ms"] = errors[errors.size() * 9 / 10];
}
BENCHMARK(BM_SaveToMp3AgainstEspeakAndLame)->Iterations(2)->Unit(benchmark::kSecond);

// Saving 1 MB of English through the window, as a person does: the longest time the window's
// event loop was held up, against the same window left idle for a second.
void BM_WindowGoesOnWhileSavingOneMegabyte(benchmark::State &state)
{
    QTemporaryDir folder;
    reader::Main window;
    if (!window.Load())
        return state.SkipWithError("the window did not load");
    window.show();
    auto *voices = find<QComboBox>(window, "VoiceCB");
    voices->setCurrentIndex(voices->findData(QStringLiteral("gmw/en-US")));
    find<textbox::TextBox>(window, "Maintxt")->setPlainText(bench::englishText(bench::OneMegabyte));
    bool saved = false;
    platform::setMessageBoxAnswerer([&saved](const platform::MessageBoxRequest &request) {
        saved = request.text == QStringLiteral("文件保存成功!");
        return QMessageBox::Ok;
    });
    for (auto _ : state) {
        LoopGaps gaps;
        runUntil([] { return false; }, 1000);
        state.counters["idle_gap_ms"] = gaps.longestMs();
        gaps.reset();
        platform::CommonDialog::setNextAnswer({ true, folder.filePath(QStringLiteral("reader.wav")) });
        bench::click(window, "menuFileSaveToWave");
        state.counters["saving_gap_ms"] = gaps.longestMs();
    }
    platform::setMessageBoxAnswerer({});
    if (!saved)
        state.SkipWithError("the save did not succeed");
}
BENCHMARK(BM_WindowGoesOnWhileSavingOneMegabyte)->Iterations(1)->Unit(benchmark::kSecond);

// From a change of the typed word to the meaning standing in Text3; words alternate so each
// assignment is a change.
void BM_TranslationLookup(benchmark::State &state)
{
    reader::Main window;
    if (!window.Load())
        return state.SkipWithError("the window did not load");
    auto *word = find<QLineEdit>(window, "Text2");
    const auto *meaning = find<QPlainTextEdit>(window, "Text3");
    const QString words[]
        = { QStringLiteral("apple"), QStringLiteral("Translation"), QStringLiteral("zzzzqx"),
              QStringLiteral("children"), QStringLiteral("the"), QStringLiteral("seriously") };
    std::vector<double> times;
    size_t next = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        word->setText(words[next++ % std::size(words)]);
        benchmark::DoNotOptimize(meaning->document()->characterCount());
        times.push_back(double(timer.nsecsElapsed()) / 1e3);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["p99_us"] = times[times.size() * 99 / 100];
}
BENCHMARK(BM_TranslationLookup)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// One open-and-close cycle of the panel on a shown window, repainted at each of its 167 steps.
void BM_TogglePanel(benchmark::State &state)
{
    reader::Main window;
    if (!window.Load())
        return state.SkipWithError("the window did not load");
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        bench::click(window, "trans");
        bench::click(window, "trans");
    }
}
BENCHMARK(BM_TogglePanel)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
