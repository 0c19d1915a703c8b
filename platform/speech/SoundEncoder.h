#pragma once

#include "SpStreams.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

typedef struct sf_private_tag SNDFILE;
struct SF_INFO;

namespace platform {

// libsndfile's format for a file type and the stream's sample width; its encoder may still be
// missing.
int soundFileFormat(AudioFileType type, int bitsPerSample);
// Whether this system's libsndfile can write that format at all.
bool canEncode(int soundFileFormat);
// "wave", "MP3", "Ogg Vorbis", "Opus", "FLAC".
QString fileTypeName(AudioFileType type);
// The format type Opus can take nearest to a given one (same channels and width).
int nearestOpusFormatType(int type);

// A sound file written through libsndfile's virtual I/O, so that every byte is checked: after a
// failed write libsndfile goes on returning full counts, and sf_close() reports nothing of the
// last frames it writes. The first failure is kept and stays.
class SoundFileOutput
{
public:
    // The descriptor stays the caller's to close.
    explicit SoundFileOutput(int fd);
    SoundFileOutput(const SoundFileOutput &) = delete;
    SoundFileOutput &operator=(const SoundFileOutput &) = delete;

    // The file for writing in info's format, or null with sf_strerror(nullptr) saying why.
    SNDFILE *open(SF_INFO &info);
    // Why a write failed, empty while none has; safe from any thread.
    QString error() const;

private:
    friend struct SoundFileCallbacks;
    QFile m_file;
    mutable std::mutex m_mutex;
    QString m_error;
};

// Encodes PCM pieces into a compressed sound file on a thread of its own, so that encoding runs
// beside synthesis rather than after it. A few pieces may wait; a writer blocks beyond that.
class SoundEncoder
{
public:
    SoundEncoder(SNDFILE *file, const SoundFileOutput &output, const PcmFormat &format);
    ~SoundEncoder();
    SoundEncoder(const SoundEncoder &) = delete;
    SoundEncoder &operator=(const SoundEncoder &) = delete;

    // Queues samples in the stream's format; false once encoding has failed.
    bool write(QByteArray pcm);
    // Encodes what waits and ends the thread; returns the first failure, empty when none.
    QString finish();

private:
    void run();
    void encode(const QByteArray &pcm);

    SNDFILE *m_file;
    const SoundFileOutput &m_output;
    PcmFormat m_format;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_pieces;
    bool m_finishing = false;
    QString m_error;
    std::thread m_thread;
};

} // namespace platform
