// Mark-up and files a hostile tester hands the voice: no command runs, no file is read that the
// speech layer did not open itself, nothing waits for ever, nothing is read without bound.
#include "Espeak.h"
#include "Fifo.h"
#include "LogLines.h"
#include "MarkupTranslator.h"
#include "SpeechRecorder.h"
#include "TextChunker.h"
#include "WaveFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace platform;
using namespace std::chrono_literals;

namespace {

// Speaks text into a 22 kHz mono wave file; the recorder has the events once it returns.
WaveFile speakToFile(SpVoice &voice, SpeechRecorder &recorder, const QString &path, const QString &text)
{
    auto file = std::make_shared<SpFileStream>();
    file->Open(path, SSFMCreateForWrite, false);
    voice.setAudioOutputStream(file);
    const long stream = voice.Speak(text, SVSFlagsAsync | SVSFIsXML);
    EXPECT_TRUE(recorder.waitForEnd(stream, 30000));
    file->Close();
    return WaveFile::read(path);
}

// Half a second of a 440 Hz tone at 8 kHz in stereo: another rate and layout than the engine's.
void writeTone(const QString &path)
{
    constexpr int Rate = 8000;
    constexpr int Frames = Rate / 2;
    QByteArray wave(44 + Frames * 4, '\0');
    auto *bytes = reinterpret_cast<uchar *>(wave.data());
    const auto put32 = [&](int at, quint32 value) { qToLittleEndian(value, bytes + at); };
    const auto put16 = [&](int at, quint16 value) { qToLittleEndian(value, bytes + at); };
    memcpy(bytes, "RIFF", 4);
    put32(4, quint32(wave.size() - 8));
    memcpy(bytes + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1); // PCM
    put16(22, 2);
    put32(24, Rate);
    put32(28, Rate * 4);
    put16(32, 4);
    put16(34, 16);
    memcpy(bytes + 36, "data", 4);
    put32(40, Frames * 4);
    for (int i = 0; i < Frames; ++i) {
        const auto sample = quint16(qint16(16000 * std::sin(2 * M_PI * 440 * i / Rate)));
        put16(44 + 4 * i, sample);
        put16(46 + 4 * i, sample);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wave);
}

QString firstChunkOf(const QString &markup)
{
    MarkupTranslator translator(espeak::voices());
    TextChunker chunker(markup, &translator);
    return QString::fromUtf8(chunker.next().utf8);
}

} // namespace

TEST(HostileSpeech, AnAudioElementRunsNoCommandAndPlaysOnlyARegularWaveFile)
{
    QTemporaryDir folder;
    // espeak-ng would hand a file that is no wave file at its own rate to "sox" through the shell.
    const QString shellName = folder.filePath(QStringLiteral("x$(touch PWNED)y"));
    QFile text(shellName);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no wave here");
    text.close();
    writeTone(folder.filePath(QStringLiteral("tone.wav")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.wav")));
    SpVoice voice;
    voice.setVoice(SpObjectToken(QStringLiteral("gmw/en-US"), {}));
    SpeechRecorder recorder(voice);
    // Made after the voice, so that it is released (and a speech stuck on it ends) before the
    // voice waits for its worker.
    const Fifo fifo(folder.filePath(QStringLiteral("fifo.wav")));
    const QString previousFolder = QDir::currentPath();
    QDir::setCurrent(folder.path()); // where the command would leave its file

    struct Case
    {
        const char *source;
        bool plays;
    };
    const Case cases[] = {
        { "tone.wav", true },
        { "x$(touch PWNED)y", false },
        { "fifo.wav", false },
        { "folder.wav", false },
        { "missing.wav", false },
    };
    const WaveFile plain
        = speakToFile(voice, recorder, folder.filePath("plain.wav"), QStringLiteral("after"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        recorder.events.clear();
        LogLines log(QStringLiteral("Speech: "));
        const QString markup = QStringLiteral("<audio src=\"%1\">stand in</audio> after")
                                   .arg(folder.filePath(QLatin1String(c.source)));
        const WaveFile spoken = speakToFile(voice, recorder, folder.filePath("out.wav"), markup);
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("PWNED")))) << "a shell command ran";
        const QStringList words = recorder.words(markup);
        if (c.plays) {
            // Half a second of tone, then the speech: the word after the clip moved on by its length.
            EXPECT_NEAR(double(spoken.frames - plain.frames) / 22050, 0.5, 0.02);
            EXPECT_EQ(words, QStringList { "after" });
            ASSERT_FALSE(recorder.ofKind("Word").isEmpty());
            EXPECT_NEAR(double(recorder.ofKind("Word").first().streamPosition) / (2 * 22050), 0.5, 0.05);
            EXPECT_TRUE(log.take().isEmpty());
        } else {
            // The element's text stands in, as it does for a clip that cannot be played.
            EXPECT_EQ(words, QStringList({ "stand", "in", "after" }));
            const QStringList lines = log.take();
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Speech: the audio \"%1\" is not played: ")
                                                     .arg(folder.filePath(QLatin1String(c.source)))))
                << lines.first().toStdString();
        }
    }
    QDir::setCurrent(previousFolder);
}

TEST(HostileSpeech, AVoiceNameReachesTheEngineOnlyAsOneOfItsVoices)
{
    // "voice+variant" makes the engine read the variant as a file below its voices folder.
    struct Case
    {
        const char *markup;
        const char *engineReads;
    };
    const Case cases[] = {
        { "<voice name=\"English (America)\">hi</voice>", "<voice name=\"gmw/en-US\">" },
        { "<voice name=\"English (America)+../../../../../../tmp/variant\">hi</voice>", "<voice>" },
        { "<voice name=\"en+../../etc/passwd\" gender=\"female\">hi</voice>", "<voice gender=\"female\">" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.markup);
        const QString engineText = firstChunkOf(QString::fromUtf8(c.markup));
        EXPECT_TRUE(engineText.contains(QString::fromUtf8(c.engineReads))) << engineText.toStdString();
        EXPECT_FALSE(engineText.contains(u'+')) << engineText.toStdString();
    }
}

TEST(HostileSpeech, FilesThatAreNoRegularFilesOrTooLargeAreRefusedAtOnce)
{
    QTemporaryDir folder;
    QFile huge(folder.filePath(QStringLiteral("huge.txt")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(64 * 1024 * 1024 + 1)); // sparse: costs no disk
    huge.close();

    SpVoice voice;
    const Fifo fifo(folder.filePath(QStringLiteral("fifo")));
    // Saving to a wave file whose name is a FIFO (after "yes" to replacing it) waited for a reader.
    EXPECT_TRUE(fifo.returnsWithin(10s, [&] {
        try {
            SpFileStream file;
            file.Open(folder.filePath(QStringLiteral("fifo")), SSFMCreateForWrite, false);
            ADD_FAILURE() << "a FIFO was opened as a wave file";
        } catch (const SpError &e) {
            EXPECT_EQ(e.number(), SpErrorCode::FileError);
            EXPECT_TRUE(e.description().endsWith(QStringLiteral("It is a pipe (FIFO), not a regular file.")))
                << e.description().toStdString();
        }
    }));
    EXPECT_TRUE(fifo.exists());

    // Speaking a file reads it whole: no more than a text file the window would open.
    try {
        voice.Speak(huge.fileName(), SVSFlagsAsync | SVSFIsFilename);
        ADD_FAILURE() << "spoken";
    } catch (const SpError &e) {
        EXPECT_EQ(e.number(), SpErrorCode::FileError);
        EXPECT_EQ(e.description().toStdString(),
            QStringLiteral(
                "\"%1\" is too large to speak: 67108865 bytes, at most 67108864 bytes can be spoken.")
                .arg(huge.fileName())
                .toStdString());
    }
}
