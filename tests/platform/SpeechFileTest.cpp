/*
 * Speech is rendered into files in temporary folders and the result is judged from outside: by the
 * header, length and loudness that WaveFile reads back, by the events SpeechRecorder gathers, or
 * by the error that Close throws. The two speakToWave helpers carry most tests, one working on a
 * voice the caller keeps and the other on a fresh voice per call. The failure tests drive
 * SpFileStream directly, because they need a size limit in force between Open and Close. Lengths
 * and loudness are compared as ratios or with tolerances, not sample by sample.
 */
#include "FileSizeLimit.h"
#include "SpeechRecorder.h"
#include "WaveFile.h"
#include "WaveFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace platform;

namespace {
// Speaks text into a wave file of the given format type, as the reader's save action does.
WaveFile speakToWave(SpVoice &voice, const QString &path, const QString &text, quint32 flags, int type)
{
    auto file = std::make_shared<SpFileStream>();
    // The type is set before Open, and format changes are switched off before the stream is handed
    // to the voice, so that the file keeps the type asked for.
    file->Format().setType(type);
    file->Open(path, SSFMCreateForWrite, false);
    voice.setAllowAudioOutputFormatChangesOnNextSet(false);
    voice.setAudioOutputStream(file);
    voice.Speak(text, flags);
    // The speech has to be over before Close, and Close has to come before the read, which needs
    // the finished file.
    EXPECT_TRUE(voice.WaitUntilDone(-1));
    file->Close();
    return WaveFile::read(path);
}

// Each call has a voice of its own, so a rate or volume set by setUp can't leak into the next
// measurement. The file goes away with the folder, after its content has been read into the
// returned WaveFile.
WaveFile speakToWave(const QString &text, quint32 flags = SVSFDefault, int type = SAFT22kHz16BitMono,
    const std::function<void(SpVoice &)> &setUp = {})
{
    QTemporaryDir dir;
    SpVoice voice;
    if (setUp)
        setUp(voice);
    return speakToWave(voice, dir.filePath("out.wav"), text, flags, type);
}

// 44 characters, or 45 with the space added where it is repeated: 40 repeats make a text of 1800
// characters.
const QString Sentence = QStringLiteral("The quick brown fox jumps over the lazy dog.");
} // namespace

// A format type number together with the rate, channels and bits that its file header must show.
struct FormatCase
{
    int type;
    int rate;
    int channels;
    int bits;
};

// GoogleTest finds this by its name and the argument's type, and uses it to show the parameter;
// otherwise it would print the struct's raw bytes.
void PrintTo(const FormatCase &c, std::ostream *out)
{
    *out << "type " << c.type;
}

class WaveFormats : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(WaveFormats, WriteExactlyTheFormatChosen)
{
    const FormatCase &c = GetParam();
    const WaveFile wave = speakToWave(Sentence, SVSFDefault, c.type);
    ASSERT_TRUE(wave.riff);
    EXPECT_EQ(wave.formatTag, 1) << "PCM";
    EXPECT_EQ(wave.sampleRate, c.rate);
    EXPECT_EQ(wave.channels, c.channels);
    EXPECT_EQ(wave.bits, c.bits);
    // For type 19 (16000 Hz, 2 channels, 16 bits) this is 2 * 16 / 8 = 4 bytes a frame, and the
    // byte rate below is 16000 * 4 = 64000.
    EXPECT_EQ(wave.blockAlign, c.channels * c.bits / 8);
    EXPECT_EQ(wave.byteRate, c.rate * wave.blockAlign);
    // About two seconds of speech, audible.
    EXPECT_GT(wave.frames, c.rate);
    // A frame holds one sample for each channel, so frames divided by the rate are seconds
    // whatever the channel count: the speech must last between one and six seconds.
    EXPECT_LT(wave.frames, c.rate * 6);
    EXPECT_GT(wave.rms, 0.02);
}

// Nine types with nine different rates, mixing mono with stereo and 8 with 16 bits.
INSTANTIATE_TEST_SUITE_P(SpFileStream, WaveFormats,
    ::testing::Values(FormatCase { 4, 8000, 1, 8 }, FormatCase { 9, 11025, 2, 8 },
        FormatCase { 14, 12000, 1, 16 }, FormatCase { 19, 16000, 2, 16 }, FormatCase { 22, 22050, 1, 16 },
        FormatCase { 25, 24000, 2, 8 }, FormatCase { 28, 32000, 1, 8 }, FormatCase { 35, 44100, 2, 16 },
        FormatCase { 39, 48000, 2, 16 }));

TEST(SpFileStream, RejectsBadTypesAndUncreatableFiles)
{
    SpFileStream file;
    // 3 and 40 lie just outside the lowest and highest types used above, 4 and 39. A refused type
    // must leave the format as it was, which the check after the loop shows.
    for (const int type : { -1, 0, 3, 40 })
        EXPECT_THROW(file.Format().setType(type), SpError) << type;
    EXPECT_EQ(file.Format().Type(), SAFT22kHz16BitMono);
    try {
        file.Open("/nonexistent-folder/out.wav", SSFMCreateForWrite, false);
        FAIL() << "opened a file in a missing folder";
    } catch (const SpError &e) {
        EXPECT_EQ(e.number(), SpErrorCode::FileError);
        EXPECT_TRUE(e.description().contains("/nonexistent-folder/out.wav"));
    }
    SpVoice voice;
    // A stream that was never opened is refused when it is set, before anything is spoken.
    EXPECT_THROW(voice.setAudioOutputStream(std::make_shared<SpFileStream>()), SpError);
}

TEST(SpFileStream, ConversionKeepsLengthAndLoudness)
{
    const WaveFile engine = speakToWave(Sentence);
    for (const int type :
        { SAFT8kHz8BitMono, SAFT11kHz16BitStereo, SAFT44kHz8BitStereo, SAFT48kHz16BitStereo }) {
        // Frame counts differ with the rate, so lengths are compared in seconds; the 0.01 s
        // allowed is 80 frames at 8 kHz and 480 at 48 kHz.
        const WaveFile converted = speakToWave(Sentence, SVSFDefault, type);
        EXPECT_NEAR(
            double(converted.frames) / converted.sampleRate, double(engine.frames) / engine.sampleRate, 0.01)
            << type;
        // 8-bit samples add their rounding noise; a lost band or clipping would change far more.
        EXPECT_NEAR(converted.rms / engine.rms, 1.0, 0.05) << type;
        EXPECT_NEAR(converted.peak / engine.peak, 1.0, 0.1) << type;
    }
}

TEST(SpFileStream, AFailedWriteEndsTheSpeechAndIsReportedWhenClosing)
{
    struct Case
    {
        const char *name;
        int sentences; // enough to fill the write buffer, or too few to write before closing
        rlim_t limit;
    };
    // At 22 kHz 16-bit mono a second takes 44100 bytes, so 64 KiB is full after about 1.5 s of the
    // forty sentences, and 16 KiB is less than the single sentence needs.
    const Case cases[] = { { "while speaking", 40, 64 * 1024 }, { "when closing", 1, 16 * 1024 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("full.wav");
        QString text;
        for (int i = 0; i < c.sentences; ++i)
            text += Sentence + u' ';
        SpVoice voice;
        SpeechRecorder recorder(voice);
        auto file = std::make_shared<SpFileStream>();
        file->Open(path, SSFMCreateForWrite, false);
        voice.setAudioOutputStream(file);
        {
            // The limit's block takes in Close, since the one-sentence case first writes there.
            const FileSizeLimit full(c.limit);
            const long stream = voice.Speak(text, SVSFlagsAsync);
            ASSERT_TRUE(recorder.waitForEnd(stream, 30000));
            // With a timeout of 0 this only asks whether the voice is done already: a failed write
            // must not leave it busy after the stream's end was reported.
            EXPECT_TRUE(voice.WaitUntilDone(0));
            try {
                file->Close();
                // ADD_FAILURE lets the remaining checks and cases run, where FAIL would leave the
                // test.
                ADD_FAILURE() << "the failed write was not reported";
            } catch (const SpError &e) {
                EXPECT_EQ(e.number(), SpErrorCode::FileError);
                EXPECT_EQ(e.description(), QStringLiteral("Writing the wave file failed: File too large"));
            }
        }
        // The failure is reported once; closing again is quiet.
        EXPECT_NO_THROW(file->Close());
        // Speech stopped at the failure instead of going on to the end of the text.
        const auto words = recorder.ofKind("Word");
        // last() below needs at least one word.
        ASSERT_FALSE(words.isEmpty());
        if (c.sentences > 1) {
            // The last word must start before character 900 of 1800. The single sentence is left
            // out because its write fails only at closing, after the speech.
            EXPECT_LT(words.last().position, text.size() / 2);
        }
        // What was written stays: the file is as long as the limit allowed.
        EXPECT_EQ(QFileInfo(path).size(), qint64(c.limit));
    }
}

// libsndfile returns full counts after a failed write and its close reports nothing, while the
// compressed file holds a fraction of the speech: the failure must still reach Close.
TEST(SpFileStream, AFailedWriteOfACompressedFileIsReportedWhenClosing)
{
    struct Case
    {
        AudioFileType type;
        // Also the format's name in the expected error text, so it must match that wording
        // exactly.
        const char *name;
    };
    const Case cases[] = { { AudioFileType::Mp3, "MP3" }, { AudioFileType::OggVorbis, "Ogg Vorbis" },
        { AudioFileType::Opus, "Opus" }, { AudioFileType::Flac, "FLAC" } };
    QString text;
    for (int i = 0; i < 30; ++i)
        text += Sentence + u' ';
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("full.audio");
        SpVoice voice;
        SpeechRecorder recorder(voice);
        auto file = std::make_shared<SpFileStream>();
        // Like the format type, the file type is chosen before Open.
        file->setFileType(c.type);
        file->Open(path, SSFMCreateForWrite, false);
        voice.setAudioOutputStream(file);
        // Declared inside the loop body, the limit is still in force when Close runs.
        const FileSizeLimit full(8 * 1024);
        const long stream = voice.Speak(text, SVSFlagsAsync);
        ASSERT_TRUE(recorder.waitForEnd(stream, 60000));
        try {
            file->Close();
            ADD_FAILURE() << "the failed write was not reported";
        } catch (const SpError &e) {
            EXPECT_EQ(e.number(), SpErrorCode::FileError);
            EXPECT_EQ(e.description(),
                QStringLiteral("Writing the %1 file failed: File too large").arg(QLatin1String(c.name)));
        }
    }
}

// A RIFF header counts in 32 bits: speech past 4 GiB (150,000 Chinese characters at 48 kHz
// stereo) must end the file with a failure and a true header, not wrap the sizes. In memory
// (/dev/shm), as 4 GiB on disk would take minutes.
TEST(SpFileStream, AWaveFileEndsBeforeItsHeaderWouldWrap)
{
    QTemporaryDir dir(
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/speakdesk-XXXXXX") : QString());
    const QString path = dir.filePath("long.wav");
    // 4 MiB is a whole number of 4-byte stereo frames, and 1024 such blocks make exactly 4 GiB.
    const QByteArray silence(4 * 1024 * 1024, '\0');
    qint64 accepted = 0;
    {
        SpFileStream file;
        file.Format().setType(SAFT48kHz16BitStereo);
        file.Open(path, SSFMCreateForWrite, false);
        // The loop normally ends when the writer refuses a block. The bound on accepted ends it
        // after 1025 blocks if the writer never does.
        while (accepted <= (qint64(1) << 32) && file.writer()->write(silence.constData(), silence.size()))
            accepted += silence.size();
        try {
            file.Close();
            ADD_FAILURE() << "a wave file past 4 GiB was reported as written";
        } catch (const SpError &e) {
            EXPECT_EQ(e.number(), SpErrorCode::FileError);
            // 4294967251 bytes of sound plus the 44-byte header make 4294967295, the largest
            // number 32 bits hold.
            EXPECT_TRUE(e.description().startsWith(
                QStringLiteral("Writing the wave file failed: a wave file holds at most 4294967251 bytes")))
                << e.description().toStdString();
        }
    }
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray head = written.read(44);
    const qint64 size = written.size();
    written.close();
    // Removed before the checks, as nearly 4 GiB may be sitting in memory.
    QFile::remove(path);
    EXPECT_LT(accepted, qint64(1) << 32);
    // With the check above, this leaves exactly 1023 accepted blocks, 4290772992 bytes: the 1024th
    // would pass the limit.
    EXPECT_GT(accepted, (qint64(1) << 32) - 2 * silence.size());
    ASSERT_EQ(head.left(4), "RIFF");
    ASSERT_EQ(head.mid(36, 4), "data");
    // Reads a little-endian header field, widened to 64 bits so that comparing it with file sizes
    // can't wrap.
    const auto u32 = [&](qsizetype at) { return qint64(qFromLittleEndian<quint32>(head.constData() + at)); };
    // The RIFF size at byte 4 leaves out the 8 bytes up to its own end; the data size at byte 40
    // leaves out the whole 44-byte header.
    EXPECT_EQ(u32(4), size - 8) << "the RIFF size";
    EXPECT_EQ(u32(40), size - 44) << "the data size";
    EXPECT_GE(size - 44, accepted - silence.size()) << "what was accepted is in the file";
}

TEST(SpFileStream, RateVolumeAndOptionsChangeTheSpeech)
{
    const WaveFile normal = speakToWave(Sentence);
    const WaveFile fast
        = speakToWave(Sentence, SVSFDefault, SAFT22kHz16BitMono, [](SpVoice &v) { v.setRate(10); });
    const WaveFile slow
        = speakToWave(Sentence, SVSFDefault, SAFT22kHz16BitMono, [](SpVoice &v) { v.setRate(-10); });
    const WaveFile quiet
        = speakToWave(Sentence, SVSFDefault, SAFT22kHz16BitMono, [](SpVoice &v) { v.setVolume(50); });
    // +10 is three times as fast; -10 as slow as the engine goes (80 of 175 words a minute).
    EXPECT_LT(fast.frames * 5, normal.frames * 2);
    // 175 / 80 is about 2.2 times the normal length, so 1.5 leaves room for pauses that don't
    // stretch alike. The fast check likewise asks for under 0.4 where a third is expected.
    EXPECT_GT(slow.frames, normal.frames * 3 / 2);
    EXPECT_NEAR(quiet.rms / normal.rms, 0.5, 0.05);

    // The same changes made by mark-up.
    EXPECT_LT(speakToWave("<rate speed=\"10\">" + Sentence + "</rate>", SVSFIsXML).frames * 2, normal.frames);
    EXPECT_NEAR(
        speakToWave("<volume level=\"50\">" + Sentence + "</volume>", SVSFIsXML).rms / normal.rms, 0.5, 0.1);

    // Each mark read aloud is a word longer than its pause.
    const QString punctuated = QStringLiteral("a, b; c: d.");
    const auto english = [](SpVoice &v) { v.setVoice(SpObjectToken("gmw/en-US", {})); };
    // Both sides use the same voice and differ only in the flag; the four marks read aloud must
    // make the speech more than 1.4 times as long.
    EXPECT_GT(speakToWave(punctuated, SVSFNLPSpeakPunc, SAFT22kHz16BitMono, english).frames,
        speakToWave(punctuated, SVSFDefault, SAFT22kHz16BitMono, english).frames * 7 / 5);
}

TEST(SpFileStream, PersistedMarkupCarriesToTheNextCall)
{
    QTemporaryDir dir;
    SpVoice voice;
    // Every call goes through the one voice, since what it keeps between calls is being tested.
    const auto frames = [&](const QString &text, quint32 flags) {
        return speakToWave(voice, dir.filePath("x.wav"), text, flags, SAFT22kHz16BitMono).frames;
    };
    const qint64 normal = frames(Sentence, SVSFIsXML);
    // There is no text to speak here: the call only leaves its rate behind for the next one. The
    // last call drops SVSFPersistXML and must be back near the normal length.
    frames("<rate absspeed=\"-10\"/>", SVSFIsXML | SVSFPersistXML);
    EXPECT_GT(frames(Sentence, SVSFIsXML | SVSFPersistXML), normal * 3 / 2);
    EXPECT_LT(frames(Sentence, SVSFIsXML), normal * 5 / 4);
}

TEST(SpeakFile, PlaysWaveFilesAndSpeaksTextFiles)
{
    QTemporaryDir dir;
    // A separate rendering of the same sentence gives the length to expect; type 39 is 48 kHz,
    // hence the division by 48000 below.
    const WaveFile source = speakToWave(Sentence, SVSFDefault, 39);
    {
        SpVoice voice;
        speakToWave(voice, dir.filePath("source.wav"), Sentence, SVSFDefault, 39);
        const WaveFile played = speakToWave(
            voice, dir.filePath("played.wav"), dir.filePath("source.wav"), SVSFIsFilename, SAFT8kHz16BitMono);
        // The same length of sound, converted to the output's format.
        EXPECT_NEAR(double(played.frames) / 8000, double(source.frames) / 48000, 0.05);
        EXPECT_GT(played.rms, 0.02);
    }

    QFile utf8(dir.filePath("utf8.txt"));
    ASSERT_TRUE(utf8.open(QIODevice::WriteOnly));
    utf8.write(QStringLiteral("你好 world").toUtf8());
    utf8.close();
    QFile gbk(dir.filePath("gbk.txt"));
    ASSERT_TRUE(gbk.open(QIODevice::WriteOnly));
    // These bytes are not valid UTF-8, as 0xC4 needs a continuation byte after it and 0xE3 is
    // none, so the words come out right only if the file is read in another encoding.
    gbk.write("\xC4\xE3\xBA\xC3 world"); // 你好 in GBK
    gbk.close();
    for (const QString name : { "utf8.txt", "gbk.txt" }) {
        SpVoice voice;
        SpeechRecorder recorder(voice);
        speakToWave(voice, dir.filePath("text.wav"), dir.filePath(name), SVSFIsFilename, SAFT22kHz16BitMono);
        // The words are compared only once the recorder has the stream's end, so that none are
        // still on their way.
        ASSERT_TRUE(recorder.waitFor("EndStream"));
        EXPECT_EQ(recorder.words("你好 world"), QStringList({ "你", "好", "world" })) << name.toStdString();
    }

    QFile broken(dir.filePath("broken.wav"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The explicit length keeps the zero bytes, at the first of which the array would otherwise
    // end. The size field is right (16 = 24 - 8), but junk stands where the format chunk belongs.
    broken.write(QByteArray("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24));
    broken.close();
    SpVoice voice;
    for (const auto &[name, number] : { std::pair { "missing.txt", SpErrorCode::FileNotFound },
             std::pair { "broken.wav", SpErrorCode::FileError } }) {
        try {
            // Both errors must come out of Speak itself, with different numbers for a file that is
            // absent and one that can't be read as sound.
            voice.Speak(dir.filePath(name), SVSFIsFilename);
            ADD_FAILURE() << "spoke " << name;
        } catch (const SpError &e) {
            EXPECT_EQ(e.number(), number) << name;
        }
    }
}
