#pragma once

#include <QString>

// What a wave file holds, read back with libsndfile.
struct WaveInfo
{
    bool opened = false;
    int sampleRate = 0;
    int channels = 0;
    int subtype = 0; // SF_FORMAT_PCM_U8, SF_FORMAT_PCM_16, ...
    bool riffWave = false;
    qint64 frames = 0;
    double rms = 0; // of all samples, full scale 1.0
    double peak = 0; // largest magnitude, full scale 1.0

    static WaveInfo read(const QString &path);
};

// Root mean square of 16-bit little-endian samples.
double rmsOfS16(const QByteArray &bytes);
