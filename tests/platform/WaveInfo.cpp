/*
 * Measures a sound file through libsndfile, and raw 16-bit samples in memory, on the same scale,
 * so that the levels of both can be compared. A file that cannot be opened gives the default
 * values with opened false.
 */
#include "WaveInfo.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <sndfile.h>
#include <vector>

WaveInfo WaveInfo::read(const QString &path)
{
    WaveInfo info;
    SF_INFO sf {};
    SNDFILE *file = sf_open(path.toLocal8Bit().constData(), SFM_READ, &sf);
    if (!file)
        return info;
    info.opened = true;
    info.sampleRate = sf.samplerate;
    info.channels = sf.channels;
    info.subtype = sf.format & SF_FORMAT_SUBMASK;
    info.riffWave = (sf.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV;
    info.frames = sf.frames;
    // The count is in single values, not frames, so it is frames times channels.
    std::vector<double> samples(std::size_t(sf.frames * sf.channels));
    const sf_count_t read = sf_read_double(file, samples.data(), sf_count_t(samples.size()));
    double sum = 0;
    for (sf_count_t i = 0; i < read; ++i) {
        sum += samples[std::size_t(i)] * samples[std::size_t(i)];
        info.peak = std::max(info.peak, std::abs(samples[std::size_t(i)]));
    }
    // Divides by what was really read; samples 0.6 and -0.8 give an rms of about 0.707 and a peak
    // of 0.8.
    info.rms = read > 0 ? std::sqrt(sum / double(read)) : 0;
    sf_close(file);
    return info;
}

double rmsOfS16(const QByteArray &bytes)
{
    const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
    const qsizetype count = bytes.size() / 2;
    double sum = 0;
    for (qsizetype i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return count > 0 ? std::sqrt(sum / double(count)) / 32768.0 : 0;
}
