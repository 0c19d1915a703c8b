#pragma once

#include "SpeechJob.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace platform {

// What a file given to Speak holds. Throws SpError when it is missing, no regular file,
// unreadable, a wave file the layer cannot decode, or a text larger than LargestTextFile.
SpeechJob::Source checkSpeechFile(const QString &path);

// Text file content, decoded as the reader opens text files (platform::decodeTextFile). Throws
// SpError.
QString readTextFile(const QString &path);

// A wave file read as mono 16-bit samples at its own rate (the channels mixed). Only a regular
// file opens, without waiting (see openRegularFile).
class WaveReader
{
public:
    // Throws SpError when the file is missing, no regular file, or holds no audio libsndfile can
    // play.
    explicit WaveReader(const QString &path);
    ~WaveReader();

    int sampleRate() const;
    // Up to count samples; 0 at the end.
    qsizetype read(qint16 *mono, qsizetype count);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
