/*
 * Walks the chunks of a RIFF file, copies the format fields as they stand and measures the
 * samples. measure() does the level arithmetic for wave files and for the two functions on raw
 * 16-bit samples, which need no header.
 */
#include "WaveFile.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace {

// Levels of 8-bit unsigned or 16-bit signed little-endian samples.
void measure(const QByteArray &data, int bits, WaveFile &wave)
{
    const int width = bits / 8;
    // Other sample widths leave rms and peak at 0.
    if (width != 1 && width != 2)
        return;
    double sum = 0;
    const qsizetype count = data.size() / width;
    for (qsizetype i = 0; i < count; ++i) {
        // Both widths map to -1.0 up to just below 1.0: as 8-bit, 0 is -1.0 and 128 is silence; as
        // 16-bit, 16384 is 0.5.
        const double sample = width == 1 ? (int(quint8(data[i])) - 128) / 128.0
                                         : qFromLittleEndian<qint16>(data.constData() + 2 * i) / 32768.0;
        sum += sample * sample;
        wave.peak = std::max(wave.peak, std::abs(sample));
    }
    wave.rms = count > 0 ? std::sqrt(sum / double(count)) : 0;
}

} // namespace

WaveFile WaveFile::read(const QString &path)
{
    WaveFile wave;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return wave;
    const QByteArray bytes = file.readAll();
    const auto u16 = [&](qsizetype at) { return int(qFromLittleEndian<quint16>(bytes.constData() + at)); };
    const auto u32 = [&](qsizetype at) { return qint64(qFromLittleEndian<quint32>(bytes.constData() + at)); };
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return wave;
    bool format = false;
    bool data = false;
    // A chunk is an 8-byte header and its content, padded to an even length: a size of 5 moves on
    // by 8 + 5 + 1 = 14. Chunks with other ids are passed over.
    for (qsizetype at = 12; at + 8 <= bytes.size(); at += 8 + u32(at + 4) + (u32(at + 4) & 1)) {
        const QByteArray id = bytes.mid(at, 4);
        // 24 is the chunk header and the 16 bytes of fields read here.
        if (id == "fmt " && at + 24 <= bytes.size()) {
            format = true;
            wave.formatTag = u16(at + 8);
            wave.channels = u16(at + 10);
            wave.sampleRate = int(u32(at + 12));
            wave.byteRate = int(u32(at + 16));
            wave.blockAlign = u16(at + 20);
            wave.bits = u16(at + 22);
        } else if (id == "data") {
            data = true;
            // mid() stops at the end of the file, so dataBytes counts the bytes present even if
            // the header claims more.
            wave.data = bytes.mid(at + 8, u32(at + 4));
            wave.dataBytes = wave.data.size();
            // Uses the bits of the format chunk, which has to come before the data for levels to
            // be measured.
            measure(wave.data, wave.bits, wave);
        }
    }
    wave.riff = format && data;
    wave.frames = wave.blockAlign > 0 ? wave.dataBytes / wave.blockAlign : 0;
    return wave;
}

double rmsOfS16(const QByteArray &bytes)
{
    WaveFile levels;
    measure(bytes, 16, levels);
    return levels.rms;
}

double soundSecondsOfS16(const QByteArray &bytes, int sampleRate)
{
    // At 48000 Hz a block is 480 samples, 960 bytes. The rate must be at least 100, so that a
    // block is not empty.
    const qsizetype block = sampleRate / 100 * 2;
    qint64 sound = 0;
    for (qsizetype at = 0; at + block <= bytes.size(); at += block) {
        if (rmsOfS16(bytes.mid(at, block)) > 0.01)
            sound += block;
    }
    // Bytes to samples to seconds: 50 loud blocks at 48000 Hz are 48000 bytes, 24000 samples, 0.5
    // s. A last part shorter than a block is not counted.
    return double(sound) / 2.0 / double(sampleRate);
}
