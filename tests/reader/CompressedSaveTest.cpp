#include "ReaderWindow.h"
#include "SoundDecoders.h"
#include "SubtitleFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using platform::CommonDialog;

namespace {

const QStringList Sentences = { QStringLiteral("The first sentence is here."),
    QStringLiteral("Then comes a second one that is a little longer."), QStringLiteral("And a third!"),
    QStringLiteral("Is this the fourth?") };
// A sentence's pause is about 300 ms at the normal rate; nothing inside these sentences pauses.
constexpr int SentenceGapMs = 220;
// Onsets are found in 10 ms blocks; the decoders may shift the sound by a few milliseconds.
constexpr qint64 SentenceStartToleranceMs = 50;

class ReaderCompressedSave : public ReaderWindow
{
protected:
    void SetUp() override
    {
        for (const char *tool : { "sndfile-convert", "ffmpeg", "ffprobe" })
            ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                << tool << " is missing: run scripts/ensure-packages test";
        ReaderWindow::SetUp();
        ASSERT_TRUE(folder.isValid());
        auto *voices = get<QComboBox>("VoiceCB");
        voices->setCurrentIndex(voices->findData(QStringLiteral("gmw/en-US")));
        Maintxt()->setPlainText(Sentences.join(u' '));
    }

    void selectFormat(const char *name) const
    {
        auto *formats = get<QComboBox>("FormatCB");
        formats->setCurrentIndex(formats->findText(QLatin1String(name)));
    }

    // Saves Maintxt as a person does: the file name typed, the filter entry chosen.
    void save(const QString &path, int filterIndex)
    {
        QStringList boxes;
        platform::setMessageBoxAnswerer([&boxes](const platform::MessageBoxRequest &request) {
            boxes << request.text;
            return QMessageBox::Ok;
        });
        CommonDialog::setNextAnswer({ true, path, {}, {}, filterIndex });
        click("menuFileSaveToWave");
        EXPECT_EQ(boxes, QStringList { QStringLiteral("文件保存成功!") });
        EXPECT_TRUE(waitForIdle());
    }

    QTemporaryDir folder;
};

// Each compressed format, chosen by its entry or by the typed extension, is written at the rate
// and channels of the selected format (Opus at the nearest rate it takes) and read back by
// libsndfile and by FFmpeg: as long as the wave file of the same text, and sounding. Beside it
// the SRT and LRC subtitles give each sentence once, from the moment its sound starts.
TEST_F(ReaderCompressedSave, EachFormatReadsBackAndItsSubtitlesFollowTheSentences)
{
    struct Case
    {
        const char *fileName;
        int filterIndex;
        const char *format;
        const char *codec;
        int rate;
        int channels;
        int ffmpegRate; // FFmpeg decodes Opus at 48 kHz whatever the file's rate
    };
    const Case cases[] = {
        { "typed.mp3", 2, "SAFT22kHz16BitMono", "mp3", 22050, 1, 22050 },
        { "typed.ogg", 1, "SAFT44kHz16BitStereo", "vorbis", 44100, 2, 44100 },
        { "chosen", 5, "SAFT22kHz16BitMono", "opus", 24000, 1, 48000 },
        { "chosen.flac", 6, "SAFT16kHz8BitMono", "flac", 16000, 1, 16000 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileName);
        const QDir here(folder.filePath(QLatin1String(c.codec)));
        ASSERT_TRUE(here.mkpath(QStringLiteral(".")));
        selectFormat(c.format);

        const QString reference = here.filePath(QStringLiteral("reference.wav"));
        save(reference, 2);
        const WaveFile wave = WaveFile::read(reference);
        ASSERT_TRUE(wave.riff);
        const double seconds = double(wave.frames) / wave.sampleRate;
        EXPECT_FALSE(QFileInfo::exists(here.filePath(QStringLiteral("reference.srt"))))
            << "a wave file is saved alone";

        const QString path = here.filePath(QLatin1String(c.fileName));
        save(path, c.filterIndex);
        EXPECT_EQ(probeCodec(path), QLatin1String(c.codec));
        QList<qint64> onsets;
        for (const SoundDecoder decoder : { SoundDecoder::Libsndfile, SoundDecoder::Ffmpeg }) {
            const bool ffmpeg = decoder == SoundDecoder::Ffmpeg;
            SCOPED_TRACE(ffmpeg ? "FFmpeg" : "libsndfile");
            const WaveFile decoded = decodeSoundFile(decoder, path,
                here.filePath(ffmpeg ? QStringLiteral("ffmpeg.wav") : QStringLiteral("sndfile.wav")));
            ASSERT_TRUE(decoded.riff);
            EXPECT_EQ(decoded.sampleRate, ffmpeg ? c.ffmpegRate : c.rate);
            EXPECT_EQ(decoded.channels, c.channels);
            EXPECT_NEAR(double(decoded.frames) / decoded.sampleRate, seconds, seconds * 0.02);
            EXPECT_GT(decoded.peak, 0.15) << "the speech is not silent";
            if (!ffmpeg)
                onsets = soundOnsetsMs(decoded.data, decoded.sampleRate, decoded.channels, SentenceGapMs);
        }

        const QString base
            = QFileInfo(path).suffix().isEmpty() ? path : here.filePath(QFileInfo(path).completeBaseName());
        const QList<SubtitleCue> srt = readSrt(base + QStringLiteral(".srt"));
        const QList<SubtitleCue> lrc = readLrc(base + QStringLiteral(".lrc"));
        ASSERT_EQ(srt.size(), Sentences.size());
        ASSERT_EQ(lrc.size(), Sentences.size());
        ASSERT_EQ(onsets.size(), Sentences.size()) << "the audio's sentence starts";
        for (qsizetype i = 0; i < srt.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(srt[i].text, Sentences[i]);
            EXPECT_EQ(lrc[i].text, Sentences[i]);
            EXPECT_NEAR(double(srt[i].start), double(onsets[i]), double(SentenceStartToleranceMs));
            EXPECT_EQ(lrc[i].start, srt[i].start / 10 * 10);
            EXPECT_LT(srt[i].start, srt[i].end);
            if (i + 1 < srt.size()) {
                EXPECT_EQ(srt[i].end, srt[i + 1].start) << "each sentence shows until the next";
            }
        }
        EXPECT_NEAR(double(srt.last().end) / 1000.0, seconds, 0.05) << "the last one until the end";
    }
}

// Chinese with English words, read by the automatic reading the window starts with: the
// subtitles give the text's own sentences, however often the language changes inside one.
TEST_F(ReaderCompressedSave, MixedTextSubtitlesFollowItsSentences)
{
    auto *voices = get<QComboBox>("VoiceCB");
    voices->setCurrentIndex(0);
    ASSERT_EQ(voice()->Voice().Id(), QStringLiteral("auto/gmw/en-US"));
    const QStringList sentences = { QStringLiteral("我喜欢Python 3和它的社区。"),
        QStringLiteral("Version 2.1 was written by 张伟."), QStringLiteral("你好！") };
    Maintxt()->setPlainText(sentences.join(u' '));
    const QString path = folder.filePath(QStringLiteral("mixed.mp3"));
    save(path, 2);
    const QList<SubtitleCue> srt = readSrt(folder.filePath(QStringLiteral("mixed.srt")));
    ASSERT_EQ(srt.size(), sentences.size());
    for (qsizetype i = 0; i < srt.size(); ++i) {
        EXPECT_EQ(srt[i].text, sentences[i]);
        EXPECT_LT(srt[i].start, srt[i].end);
    }
}

// The save dialog offers the compressed formats after its wave entries, which stay as they were.
TEST_F(ReaderCompressedSave, DialogOffersTheCompressedFormatsAfterTheWaveEntries)
{
    CommonDialog::takeRequests();
    CommonDialog::setNextAnswer({ false });
    click("menuFileSaveToWave");
    const QList<CommonDialog::Request> requests = CommonDialog::takeRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().nameFilters,
        QStringList({ QStringLiteral("All Files (*.*) (*)"), QStringLiteral("Wave Files (*.wav) (*.wav)"),
            QStringLiteral("MP3 音频 (*.mp3) (*.mp3)"), QStringLiteral("Ogg Vorbis 音频 (*.ogg) (*.ogg)"),
            QStringLiteral("Opus 音频 (*.opus) (*.opus)"), QStringLiteral("FLAC 音频 (*.flac) (*.flac)") }));
    EXPECT_EQ(requests.first().selectedFilter, QStringLiteral("Wave Files (*.wav) (*.wav)"));
}

} // namespace
