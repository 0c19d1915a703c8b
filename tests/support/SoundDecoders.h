#pragma once

#include "WaveFile.h"

#include <QList>
#include <QString>

// The real decoders a sound file is read back with: libsndfile (through sndfile-convert) and
// FFmpeg. Each writes 16-bit PCM, read as a WaveFile (riff false when decoding failed).
enum class SoundDecoder { Libsndfile, Ffmpeg };
WaveFile decodeSoundFile(SoundDecoder decoder, const QString &path, const QString &wavePath);
// FFmpeg's name for the codec of the file's first audio stream ("mp3", "vorbis", ...).
QString probeCodec(const QString &path);

// Where sound starts after at least minGapMs of silence, and where the first sound starts, in
// milliseconds, from 16-bit little-endian samples (channels interleaved) in blocks of a hundredth
// of a second (rounded down to whole frames).
QList<qint64> soundOnsetsMs(const QByteArray &s16, int sampleRate, int channels, int minGapMs);
