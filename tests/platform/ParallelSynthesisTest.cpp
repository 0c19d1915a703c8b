#include "SpeechRecorder.h"
#include "WaveFile.h"

#include <Espeak.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <SynthesisCrew.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

using namespace platform;

namespace {
// The helper processes of this test program, by their process ids.
QList<pid_t> synthesizerHelpers()
{
    QList<pid_t> helpers;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid …"; the name is cut to 15 bytes.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (line.contains("(speakdesk-synth") && rest.size() > 1 && rest.at(1).toInt() == ::getpid())
            helpers.append(pid);
    }
    return helpers;
}

// What one synthesis hands its receiver.
struct Recording : espeak::Receiver
{
    qint64 samples = 0;
    QList<int> words; // text positions
    bool audio(const qint16 *, int count) override
    {
        samples += count;
        return true;
    }
    void event(const espeak::EngineEvent &event) override
    {
        // The pause at a text's end may count as a word without a place; it is no word.
        if (event.kind == espeak::EngineEvent::Word && event.textPosition > 0)
            words.append(event.textPosition);
    }
};

espeak::Request request(const QString &text)
{
    espeak::Request r;
    r.utf8 = text.toUtf8();
    r.voiceId = "gmw/en-US";
    return r;
}

const QStringList Sentences = {
    QStringLiteral("The first chunk is about the weather in the mountains."),
    QStringLiteral("A second one tells of rivers, lakes and the sea."),
    QStringLiteral("Number three counts to 2026 and back again."),
    QStringLiteral("Four is short."),
    QStringLiteral("The fifth sentence speaks of books, letters and pages."),
    QStringLiteral("And the sixth ends the story."),
};

// Prose long enough for many chunks, as a book would be saved.
QString englishBook()
{
    QString text;
    for (int paragraph = 0; paragraph < 8; ++paragraph) {
        for (int i = 0; i < Sentences.size(); ++i)
            text += Sentences.at((i + paragraph) % Sentences.size()) + u' ';
        text += QStringLiteral("\n\n");
    }
    return text;
}

QString mixedBook()
{
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("今天我们用 Python 写了一个小程序，version 2.%1 已经发布了。第%1章讲的是一个故事。\n").arg(i);
    return text;
}

struct Saved
{
    WaveFile wave;
    QList<RecordedEvent> words;
    QList<qint64> sentenceStarts; // in frames
};

Saved save(const QString &text, const char *helpers)
{
    qputenv("SPEAKDESK_SYNTHESIS_PROCESSES", helpers);
    QTemporaryDir dir;
    SpVoice voice;
    SpeechRecorder recorder(voice);
    auto file = std::make_shared<SpFileStream>();
    file->Format().setType(SAFT22kHz16BitMono);
    file->Open(dir.filePath("out.wav"), SSFMCreateForWrite, false);
    voice.setAllowAudioOutputFormatChangesOnNextSet(false);
    voice.setAudioOutputStream(file);
    const long stream = voice.Speak(text, SVSFlagsAsync | SVSFIsNotXML);
    EXPECT_TRUE(recorder.waitForEnd(stream, 120000));
    file->Close();
    qunsetenv("SPEAKDESK_SYNTHESIS_PROCESSES");
    Saved saved { WaveFile::read(dir.filePath("out.wav")), recorder.ofKind("Word"), {} };
    for (const RecordedEvent &sentence : recorder.ofKind("Sentence"))
        saved.sentenceStarts.append(sentence.streamPosition / 2);
    return saved;
}

// Whether the 10 ms from frame start on hold sound rather than near silence.
bool soundAt(const WaveFile &wave, qint64 start)
{
    const auto *samples = reinterpret_cast<const qint16 *>(wave.data.constData());
    const qint64 end = std::min(start + wave.sampleRate / 100, wave.frames);
    for (qint64 i = start; i < end; ++i) {
        if (std::abs(int(samples[i])) >= 300)
            return true;
    }
    return false;
}

// Frames from from to the first sound after it.
qint64 soundAfter(const WaveFile &wave, qint64 from)
{
    const qint64 block = wave.sampleRate / 100;
    qint64 at = from;
    while (at < wave.frames && !soundAt(wave, at))
        at += block;
    return at - from;
}

// The longest run of near silence, in frames.
qint64 longestSilence(const WaveFile &wave)
{
    const qint64 block = wave.sampleRate / 100;
    qint64 run = 0, longest = 0;
    for (qint64 start = 0; start < wave.frames; start += block) {
        run = soundAt(wave, start) ? 0 : run + block;
        longest = std::max(longest, run);
    }
    return longest;
}
} // namespace

TEST(SynthesisCrew, HelpersMakeEachChunkAsTheEngineDoesAndTheProgramTakesOverWhenOneFails)
{
    std::unique_ptr<espeak::SynthesisCrew> crew = espeak::SynthesisCrew::start(2);
    ASSERT_TRUE(crew) << "the helper program lies beside the test";
    ASSERT_EQ(synthesizerHelpers().size(), 2);
    for (const QString &sentence : Sentences)
        crew->queue(request(sentence));
    for (qsizetype i = 0; i < Sentences.size(); ++i) {
        SCOPED_TRACE(Sentences.at(i).toStdString());
        Recording helper, local;
        EXPECT_EQ(crew->replay(i, helper, [] { return false; }), espeak::SynthesisCrew::Outcome::Replayed);
        ASSERT_TRUE(espeak::synthesize(request(Sentences.at(i)), local));
        EXPECT_EQ(helper.words, local.words);
        // The engine carries some state from one synthesis to the next (the phase of its wave, how
        // it read the numbers before): the same text comes out a little longer or shorter.
        EXPECT_NEAR(double(helper.samples) / double(local.samples), 1.0, 0.05);
    }

    // A helper that dies (the system ran out of memory, say) leaves its chunks to the others and
    // the program.
    ::kill(synthesizerHelpers().constFirst(), SIGKILL);
    for (const QString &sentence : Sentences)
        crew->queue(request(sentence));
    for (qsizetype i = 0; i < Sentences.size(); ++i) {
        Recording made;
        const espeak::SynthesisCrew::Outcome outcome
            = crew->replay(Sentences.size() + i, made, [] { return false; });
        ASSERT_NE(outcome, espeak::SynthesisCrew::Outcome::Stopped);
        if (outcome == espeak::SynthesisCrew::Outcome::NotTaken) {
            ASSERT_TRUE(espeak::synthesize(request(Sentences.at(i)), made));
        }
        EXPECT_GT(made.samples, espeak::SampleRate / 2) << i;
    }
    crew.reset();
    EXPECT_TRUE(synthesizerHelpers().isEmpty()) << "every helper is ended and reaped";
}

TEST(ParallelSynthesis, AFileMadeByHelpersSaysWhatSerialSynthesisSays)
{
    const struct
    {
        const char *name;
        QString text;
    } cases[] = { { "English prose", englishBook() }, { "Chinese with English", mixedBook() } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Saved serial = save(c.text, "0");
        const Saved parallel = save(c.text, "2");
        ASSERT_GT(serial.wave.frames, 30 * serial.wave.sampleRate) << "long enough for many chunks";
        EXPECT_GT(parallel.wave.rms, 0.02);
        EXPECT_NEAR(double(parallel.wave.frames) / double(serial.wave.frames), 1.0, 0.02);
        // The same words in the same order.
        ASSERT_EQ(parallel.words.size(), serial.words.size());
        for (qsizetype i = 0; i < serial.words.size(); ++i) {
            EXPECT_EQ(parallel.words.at(i).position, serial.words.at(i).position) << i;
            EXPECT_EQ(parallel.words.at(i).length, serial.words.at(i).length) << i;
        }
        // Each sentence lasts about as long as in serial synthesis (the engine's carried state
        // moves it a little), and its subtitle sits as close to its first sound; the joins add no
        // gap beyond the engine's own pauses.
        ASSERT_EQ(parallel.sentenceStarts.size(), serial.sentenceStarts.size());
        const qint64 tolerance = serial.wave.sampleRate / 50;
        for (qsizetype i = 0; i < serial.sentenceStarts.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(soundAfter(parallel.wave, parallel.sentenceStarts.at(i)),
                soundAfter(serial.wave, serial.sentenceStarts.at(i)), tolerance);
            if (i == 0)
                continue;
            const qint64 serialLength = serial.sentenceStarts.at(i) - serial.sentenceStarts.at(i - 1);
            EXPECT_NEAR(double(parallel.sentenceStarts.at(i) - parallel.sentenceStarts.at(i - 1)),
                double(serialLength), std::max(0.02 * double(serialLength), double(tolerance)));
        }
        EXPECT_LE(longestSilence(parallel.wave), longestSilence(serial.wave) + tolerance);
    }
}

TEST(ParallelSynthesis, PurgingAFileBeingMadeEndsItsHelpers)
{
    QTemporaryDir dir;
    SpVoice voice;
    SpeechRecorder recorder(voice);
    auto file = std::make_shared<SpFileStream>();
    file->Open(dir.filePath("out.wav"), SSFMCreateForWrite, false);
    voice.setAudioOutputStream(file);
    QString book;
    for (int i = 0; i < 6; ++i)
        book += englishBook();
    voice.Speak(book, SVSFlagsAsync);
    ASSERT_TRUE(recorder.waitFor("Word"));
    voice.Speak(QString(), SVSFPurgeBeforeSpeak);
    ASSERT_TRUE(voice.WaitUntilDone(30000));
    // The speech is done for the caller at once; its thread then lets the helpers go.
    EXPECT_TRUE(QTest::qWaitFor([] { return synthesizerHelpers().isEmpty(); }, 30000));
    // The voice goes on speaking into files.
    const long stream = voice.Speak(englishBook(), SVSFlagsAsync);
    EXPECT_TRUE(recorder.waitForEnd(stream, 120000));
    file->Close();
}
