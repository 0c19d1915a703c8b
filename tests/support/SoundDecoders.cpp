/*
 * Has outside programs decode or probe sound files, and finds in raw samples where sound begins.
 * decodeSoundFile() ignores the programs' results and judges by the wave file they leave, so
 * wavePath must not hold an older one.
 */
#include "SoundDecoders.h"

#include "RunProgram.h"

namespace {
constexpr int DecodeTimeoutMs = 120000;
} // namespace

WaveFile decodeSoundFile(SoundDecoder decoder, const QString &path, const QString &wavePath)
{
    if (decoder == SoundDecoder::Libsndfile)
        runProgram(
            QStringLiteral("sndfile-convert"), { QStringLiteral("-pcm16"), path, wavePath }, DecodeTimeoutMs);
    else
        runProgram(QStringLiteral("ffmpeg"),
            { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"), path,
                QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), wavePath },
            DecodeTimeoutMs);
    return WaveFile::read(wavePath);
}

QString probeCodec(const QString &path)
{
    // p=0 leaves out the section name, so that the codec name stands alone.
    return runProgram(QStringLiteral("ffprobe"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
            QStringLiteral("a:0"), QStringLiteral("-show_entries"), QStringLiteral("stream=codec_name"),
            QStringLiteral("-of"), QStringLiteral("csv=p=0"), path });
}

QList<qint64> soundOnsetsMs(const QByteArray &s16, int sampleRate, int channels, int minGapMs)
{
    // 44100 Hz stereo gives 441 * 2 * 2 = 1764 bytes; a rate below 100 gives 0, and the loop does
    // not run.
    const qsizetype block = qsizetype(sampleRate) / 100 * channels * 2;
    QList<qint64> onsets;
    int silentBlocks = minGapMs / 10; // the start counts as a long silence
    for (qsizetype at = 0; block > 0 && at + block <= s16.size(); at += block) {
        if (rmsOfS16(s16.mid(at, block)) <= 0.01) {
            ++silentBlocks;
            continue;
        }
        // The time comes from the byte position: at 22050 Hz mono, block 100 starts at byte 44000,
        // so 22000 * 1000 / 22050 = 997 ms.
        if (silentBlocks * 10 >= minGapMs)
            onsets.append(at / (channels * 2) * 1000 / sampleRate); // blocks of 44.1 kHz are not 10 ms
        silentBlocks = 0;
    }
    return onsets;
}
