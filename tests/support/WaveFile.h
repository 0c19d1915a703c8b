#pragma once

#include <QByteArray>
#include <QString>

// What a PCM wave file holds, read straight from its RIFF chunks so that the header fields
// themselves are checked, not what a decoder makes of them.
struct WaveFile
{
    bool riff = false; // "RIFF" … "WAVE" with a "fmt " and a "data" chunk
    int formatTag = 0;
    int channels = 0;
    int sampleRate = 0;
    int byteRate = 0;
    int blockAlign = 0;
    int bits = 0;
    qint64 dataBytes = 0;
    qint64 frames = 0;
    double rms = 0; // of all samples, full scale 1.0
    double peak = 0; // largest distance from silence, full scale 1.0
    QByteArray data; // the samples as stored

    static WaveFile read(const QString &path);
};

// Root mean square of 16-bit little-endian samples, full scale 1.0 (a recording of a monitor).
double rmsOfS16(const QByteArray &bytes);
// The sound in 16-bit little-endian mono samples: seconds of the 10 ms blocks whose level is
// clearly above silence.
double soundSecondsOfS16(const QByteArray &bytes, int sampleRate);
