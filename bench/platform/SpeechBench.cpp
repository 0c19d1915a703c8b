// The speech layer measured on the sound itself: a null sink of the bench's own, recorded from its
// monitor, with each recorded sample's time (release build; an audio server must answer).
//
// Parts may be chosen on the command line: speech_bench [words] [latency] [saving] [bilingual].
//
//  1. Word timing: a text is spoken after the voice sat idle for a second, and the recording is
//     lined up with the same text written to a wave file. For each Word event, the distance between
//     its arrival on the voice's thread and the moment its first sample was heard: median, target
//     <= 30 ms. Samples of the file's sound never heard: target 0.
//  2. First sound: from Speak to the first sound at the monitor, ours through the API against the
//     `espeak-ng` command line playing the same sentence to the same sink. Cold: a new process
//     that makes a voice and speaks (ours), the first run (espeak-ng). Warm: a voice that has
//     spoken before (ours), later runs (espeak-ng). Printed as ratios, ours over espeak-ng; and
//     a new voice in this process, whose server stream is new.
//  3. Saving a 100 KB English text at 48 kHz stereo against the engine's own format (22 kHz mono,
//     written as made): target <= 1.15; and against `espeak-ng -w` on the same text.
//  4. Bilingual reading: a sentence of Chinese with English words read by the automatic reading,
//     against the same sentence read by one voice (the Mandarin voice), both warm: first sound
//     after Speak (target ratio <= 1.2), and the time each switch of language adds at the sink:
//     the silence the recording holds that the same speech written to a file lacks, less the same
//     for the one voice, per switch (target median <= 5 ms).

#include "AudioServer.h"
#include "MonitorTimeline.h"
#include "SoundAlignment.h"
#include "SpeechRecorder.h"
#include "WaveFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int WarmRuns = 5;
// The monitor is recorded at the rate of the wave files it is lined up with.
constexpr int RecordingRate = 22050;
const QString Sentence = QStringLiteral("Ready when you are.");

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

QString englishText(qsizetype size)
{
    const QString sentence = QStringLiteral(
        "The reader speaks every sentence of a long document while the listener follows the words. ");
    QString text;
    text.reserve(size);
    while (text.size() < size)
        text += sentence;
    return text;
}

const QString EnglishVoice = QStringLiteral("gmw/en-US");

void useEnglish(SpVoice &voice)
{
    voice.setVoice(SpObjectToken(EnglishVoice, QStringLiteral("English (America)")));
}

struct Seconds
{
    double wall = 0;
    double processor = 0; // of every thread
};

// Writes the text to a wave file of the format type.
Seconds save(const QString &text, int type, const QString &path, const QString &voiceId = EnglishVoice)
{
    SpVoice voice;
    voice.setVoice(SpObjectToken(voiceId, {}));
    auto file = std::make_shared<SpFileStream>();
    file->Format().setType(type);
    file->Open(path, SSFMCreateForWrite, false);
    voice.setAllowAudioOutputFormatChangesOnNextSet(false);
    voice.setAudioOutputStream(file);
    QElapsedTimer timer;
    timer.start();
    const std::clock_t processor = std::clock();
    voice.Speak(text, SVSFIsNotXML);
    file->Close();
    return { double(timer.nsecsElapsed()) / 1e9, double(std::clock() - processor) / CLOCKS_PER_SEC };
}

std::vector<qint16> samplesOf(const WaveFile &wave)
{
    const auto *data = reinterpret_cast<const qint16 *>(wave.data.constData());
    return std::vector<qint16>(data, data + wave.data.size() / 2);
}

// Lets the server's clock run on: the recording grows in real time.
bool waitRecorded(MonitorTimeline &recording, double seconds)
{
    const qsizetype until = recording.size() + qsizetype(seconds * recording.sampleRate());
    return QTest::qWaitFor([&] { return recording.size() >= until || !recording.isRecording(); }, 60000);
}

// The recording dates its samples to about 2 ms, and a sound is never dated before Speak: a time
// below that is said as such rather than as a figure.
constexpr double ResolutionMs = 2.0;

QByteArray shownMs(double ms)
{
    if (ms >= 0 && ms < ResolutionMs)
        return QByteArrayLiteral("below 2 ms (the method's resolution)");
    return QByteArray::number(ms, 'f', 1) + " ms";
}

// Milliseconds from `started` to the first sound recorded after it, once the sound has ended.
double firstSound(MonitorTimeline &recording, Clock::time_point started)
{
    waitRecorded(recording, 0.3);
    const std::optional<Clock::time_point> first = recording.firstSound(started);
    return first ? milliseconds(*first - started) : -1;
}

bool wordTiming(const TestSink &sink, MonitorTimeline &recording)
{
    QTemporaryDir folder;
    const QString text = englishText(300);
    // The engine's renderings of one text differ by a few milliseconds from run to run: two of
    // them show by how much, which is how closely the missing samples can be counted.
    save(text, SAFT22kHz16BitMono, folder.filePath(QStringLiteral("again.wav")));
    save(text, SAFT22kHz16BitMono, folder.filePath(QStringLiteral("text.wav")));
    const std::vector<qint16> reference
        = samplesOf(WaveFile::read(folder.filePath(QStringLiteral("text.wav"))));
    const qint64 variation = std::abs(qint64(reference.size())
        - qint64(samplesOf(WaveFile::read(folder.filePath(QStringLiteral("again.wav")))).size()));

    SpVoice voice;
    useEnglish(voice);
    voice.setAudioOutput(outputNamed(voice, sink.name()));
    SpeechRecorder events(voice);
    waitRecorded(recording, 1.0);
    const qint64 searchFrom = recording.sampleAt(Clock::now());
    const long stream = voice.Speak(text, SVSFlagsAsync | SVSFIsNotXML);
    if (!events.waitForEnd(stream, 120000))
        std::printf("  the text did not end in time\n");
    waitRecorded(recording, 0.5);

    const SoundAlignment alignment(reference, recording.samples(), searchFrom);
    if (!alignment.found()) {
        std::printf("Word timing: the speech was not found in the recording\n");
        return false;
    }
    std::vector<double> distances;
    double signedSum = 0;
    for (const RecordedEvent &word : events.ofKind(QStringLiteral("Word"))) {
        const qint64 sample = word.streamPosition / 2; // 16-bit mono, the file's format
        const double error
            = milliseconds(word.at - recording.timeOf(alignment.recordingIndexOf(sample)));
        distances.push_back(std::abs(error));
        signedSum += error;
    }
    std::sort(distances.begin(), distances.end());
    const double p90 = distances.empty() ? 0 : distances[distances.size() * 9 / 10];
    std::printf("Word events against the sound heard: %zu words, median %.1f ms, 90th percentile %.1f ms, "
                "mean %+.1f ms (late is +) (target median <= 30)\n",
        distances.size(), median(distances), p90,
        distances.empty() ? 0 : signedSum / double(distances.size()));
    std::printf("Samples of the file's sound never heard: %lld (target 0, counted in 110-sample steps; two "
                "renderings of the text differ by %lld samples); silence inserted: %lld samples\n",
        static_cast<long long>(alignment.missing()), static_cast<long long>(variation),
        static_cast<long long>(alignment.inserted()));
    return median(distances) <= 30 && alignment.missing() <= std::max<qint64>(variation, 0);
}

double speakInNewProcess(const TestSink &sink, MonitorTimeline &recording)
{
    QProcess child;
    const Clock::time_point started = Clock::now();
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--speak-once"), sink.name() });
    child.waitForFinished(60000);
    return firstSound(recording, started);
}

double commandLine(const TestSink &sink, MonitorTimeline &recording)
{
    QProcess espeak;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SINK"), sink.name());
    espeak.setProcessEnvironment(environment);
    const Clock::time_point started = Clock::now();
    espeak.start(QStringLiteral("espeak-ng"), { QStringLiteral("-v"), QStringLiteral("en-us"), Sentence });
    espeak.waitForFinished(60000);
    return firstSound(recording, started);
}

bool firstSoundLatency(const TestSink &sink, MonitorTimeline &recording)
{
    const double theirsCold = commandLine(sink, recording);
    const double oursCold = speakInNewProcess(sink, recording);

    // A new voice in a running process: a new server stream, the engine already started.
    SpVoice voice;
    useEnglish(voice);
    voice.setAudioOutput(outputNamed(voice, sink.name()));
    const Clock::time_point newVoiceStarted = Clock::now();
    voice.Speak(Sentence, SVSFlagsAsync);
    voice.WaitUntilDone(-1);
    const double newVoice = firstSound(recording, newVoiceStarted);
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int i = 0; i < WarmRuns; ++i) {
        waitRecorded(recording, 0.5); // idle, as between two clicks
        const Clock::time_point started = Clock::now();
        voice.Speak(Sentence, SVSFlagsAsync);
        voice.WaitUntilDone(-1);
        ours.push_back(firstSound(recording, started));
        theirs.push_back(commandLine(sink, recording));
    }
    // A ratio of two times below the resolution says nothing: both are taken as the resolution.
    const auto ratio = [](double a, double b) { return std::max(a, ResolutionMs) / std::max(b, ResolutionMs); };
    std::printf("Speak to first sound, cold: ours %s, espeak-ng command line %s, ratio %.2f\n",
        shownMs(oursCold).constData(), shownMs(theirsCold).constData(), ratio(oursCold, theirsCold));
    std::printf("Speak to first sound, warm: ours %s, espeak-ng command line %s, ratio %.2f\n",
        shownMs(median(ours)).constData(), shownMs(median(theirs)).constData(), ratio(median(ours), median(theirs)));
    std::printf("Speak to first sound on a new voice in a running process (a new server stream): %s\n",
        shownMs(newVoice).constData());
    return oursCold > 0 && theirsCold > 0 && !ours.empty();
}

bool savingSpeed()
{
    QTemporaryDir folder;
    const QString text = englishText(100 * 1024);
    const QString textFile = folder.filePath(QStringLiteral("text.txt"));
    QFile file(textFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        return false;
    file.close();
    std::vector<double> engine;
    std::vector<double> converted;
    std::vector<double> commandLine;
    Seconds engineProcessor;
    Seconds convertedProcessor;
    for (int i = 0; i < 2; ++i) {
        const Seconds own = save(text, SAFT22kHz16BitMono, folder.filePath(QStringLiteral("22.wav")));
        const Seconds stereo = save(text, SAFT48kHz16BitStereo, folder.filePath(QStringLiteral("48.wav")));
        engine.push_back(own.wall);
        converted.push_back(stereo.wall);
        engineProcessor.processor += own.processor / 2;
        convertedProcessor.processor += stereo.processor / 2;
        QElapsedTimer timer;
        timer.start();
        QProcess::execute(QStringLiteral("espeak-ng"),
            { QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-w"),
                folder.filePath(QStringLiteral("espeak.wav")), QStringLiteral("-f"), textFile });
        commandLine.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    const double ratio = median(converted) / median(engine);
    std::printf(
        "Saving 100 KB of English: 48 kHz stereo %.2f s, the engine's own 22 kHz mono %.2f s, ratio %.2f "
        "(target <= 1.15); espeak-ng -w %.2f s, ratio %.2f\n",
        median(converted), median(engine), ratio, median(commandLine),
        median(converted) / median(commandLine));
    // The conversion runs on a thread of its own: on two free cores the save takes as long as the
    // longer of synthesis and conversion.
    std::printf("  processor time: 48 kHz stereo %.2f s, 22 kHz mono %.2f s\n", convertedProcessor.processor,
        engineProcessor.processor);
    return ratio <= 1.15;
}
struct Played
{
    double firstSoundMs = -1;
    double insertedMs = 0; // silence at the sink that the speech written to a file lacks
};

// Speaks the text on a voice that has spoken before and lines what the sink played up with the
// same speech written to a file.
Played playWarm(SpVoice &voice, const QString &text, const std::vector<qint16> &reference,
    MonitorTimeline &recording)
{
    waitRecorded(recording, 0.5); // idle, as between two clicks
    const qint64 searchFrom = recording.sampleAt(Clock::now());
    const Clock::time_point started = Clock::now();
    voice.Speak(text, SVSFlagsAsync | SVSFIsNotXML);
    voice.WaitUntilDone(-1);
    Played played;
    played.firstSoundMs = firstSound(recording, started);
    const SoundAlignment alignment(reference, recording.samples(), searchFrom);
    if (alignment.found())
        played.insertedMs = double(alignment.inserted()) * 1000.0 / RecordingRate;
    return played;
}

bool bilingualReading(const TestSink &sink, MonitorTimeline &recording)
{
    const QString mixed = QStringLiteral(
        "我喜欢 Python 和它的社区，version 2.1 已经发布。Zhang Wei 说 hello 然后走了。");
    constexpr int Switches = 8;
    const QString automatic = QStringLiteral("auto/gmw/en-US");
    const QString mandarin = QStringLiteral("sit/cmn-Latn-pinyin");
    QTemporaryDir folder;
    save(mixed, SAFT22kHz16BitMono, folder.filePath(QStringLiteral("mixed.wav")), automatic);
    save(mixed, SAFT22kHz16BitMono, folder.filePath(QStringLiteral("one.wav")), mandarin);
    const std::vector<qint16> mixedSound = samplesOf(WaveFile::read(folder.filePath(QStringLiteral("mixed.wav"))));
    const std::vector<qint16> oneSound = samplesOf(WaveFile::read(folder.filePath(QStringLiteral("one.wav"))));

    SpVoice mixedVoice;
    mixedVoice.setVoice(SpObjectToken(automatic, {}));
    mixedVoice.setAudioOutput(outputNamed(mixedVoice, sink.name()));
    SpVoice oneVoice;
    oneVoice.setVoice(SpObjectToken(mandarin, {}));
    oneVoice.setAudioOutput(outputNamed(oneVoice, sink.name()));
    // The first Speak of each voice opens its server stream and loads its engine voices.
    const double mixedNew = playWarm(mixedVoice, mixed, mixedSound, recording).firstSoundMs;
    const double oneNew = playWarm(oneVoice, mixed, oneSound, recording).firstSoundMs;
    std::vector<double> mixedFirst;
    std::vector<double> oneFirst;
    std::vector<double> perSwitch;
    for (int i = 0; i < WarmRuns; ++i) {
        const Played two = playWarm(mixedVoice, mixed, mixedSound, recording);
        const Played one = playWarm(oneVoice, mixed, oneSound, recording);
        mixedFirst.push_back(two.firstSoundMs);
        oneFirst.push_back(one.firstSoundMs);
        perSwitch.push_back((two.insertedMs - one.insertedMs) / Switches);
    }
    const double ratio = std::max(median(mixedFirst), ResolutionMs) / std::max(median(oneFirst), ResolutionMs);
    std::printf("Bilingual reading, Speak to first sound, warm: automatic %s, one voice %s, ratio %.2f "
                "(target <= 1.2)\n",
        shownMs(median(mixedFirst)).constData(), shownMs(median(oneFirst)).constData(), ratio);
    std::printf("Bilingual reading, Speak to first sound on a new voice: automatic %s, one voice %s, "
                "ratio %.2f\n",
        shownMs(mixedNew).constData(), shownMs(oneNew).constData(),
        std::max(mixedNew, ResolutionMs) / std::max(oneNew, ResolutionMs));
    std::printf("Bilingual reading, time a switch adds at the sink: median %.2f ms per switch over %d switches "
                "(target <= 5), runs:",
        median(perSwitch), Switches);
    for (const double ms : perSwitch)
        std::printf(" %.2f", ms);
    std::printf("\n");
    return ratio <= 1.2 && median(perSwitch) <= 5;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--speak-once") == 0) {
        SpVoice voice;
        useEnglish(voice);
        voice.setAudioOutput(outputNamed(voice, QString::fromUtf8(argv[2])));
        voice.Speak(Sentence, SVSFDefault);
        return 0;
    }

    TestSink sink;
    if (!sink.isLoaded()) {
        std::printf("No audio server answers: start one with scripts/start-audio\n");
        return 2;
    }
    MonitorTimeline recording(sink.monitor(), RecordingRate);
    if (!recording.waitUntilRecording()) {
        std::printf("parec cannot record the sink's monitor\n");
        return 2;
    }
    // Parts may be named on the command line: words, latency, saving, bilingual; all by default.
    const QStringList parts = app.arguments().mid(1);
    const auto wanted
        = [&](const char *part) { return parts.isEmpty() || parts.contains(QLatin1String(part)); };
    bool met = true;
    if (wanted("words"))
        met = wordTiming(sink, recording) && met;
    if (wanted("latency"))
        met = firstSoundLatency(sink, recording) && met;
    if (wanted("saving"))
        met = savingSpeed() && met;
    if (wanted("bilingual"))
        met = bilingualReading(sink, recording) && met;
    return met ? 0 : 1;
}
