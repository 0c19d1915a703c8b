#pragma once

#include "SpStreams.h"

#include <QString>
#include <mutex>

typedef struct sf_private_tag SNDFILE;

namespace platform {

// A RIFF/WAVE file of PCM samples being written; safe to use from the speaking thread while the
// owner closes it.
struct SpFileStream::Writer
{
    // Throws SpError when the file cannot be created.
    Writer(const QString &fileName, const PcmFormat &format);
    ~Writer();

    const PcmFormat format;

    // Appends samples already in format; false once the file is closed or failed.
    bool write(const char *data, qsizetype size);
    void close();

private:
    std::mutex m_mutex;
    SNDFILE *m_file = nullptr;
};

} // namespace platform
