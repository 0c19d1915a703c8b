#pragma once

#include "SpStreams.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <mutex>

typedef struct sf_private_tag SNDFILE;

namespace platform {

class SoundEncoder;
class SoundFileOutput;

// A sound file being written: RIFF/WAVE samples as they come (refused past what the RIFF
// header's 32-bit sizes count), compressed ones through an
// encoder thread. Safe to use from the speaking thread while the owner closes it. The first
// failed write is kept and reported by close().
struct SpFileStream::Writer
{
    // Throws SpError when the file cannot be created.
    Writer(const QString &fileName, const PcmFormat &format, AudioFileType type = AudioFileType::Wave);
    ~Writer();

    const PcmFormat format;

    // Appends samples already in format; false once the file is closed or a write failed.
    bool write(const char *data, qsizetype size);
    // Finishes the file; returns why writing failed, empty when everything was written.
    QString close();

private:
    bool flushLocked();

    std::mutex m_mutex;
    int m_fd = -1;
    std::unique_ptr<SoundFileOutput> m_output;
    SNDFILE *m_file = nullptr;
    QByteArray m_buffer;
    qint64 m_waveBytes = 0; // the sound a wave file holds so far
    QString m_error;
    std::unique_ptr<SoundEncoder> m_encoder;
};

} // namespace platform
