#pragma once

#include "AudioSink.h"

#include <QtGlobal>
#include <memory>

namespace platform {

// Converts audio to the sink's format and writes it. When the rate changes this runs on a thread
// of its own, so that resampling and writing run beside synthesis instead of after it; otherwise
// push writes at once.
class AudioPipe
{
public:
    // Throws SpError when the rate cannot be converted.
    AudioPipe(int sourceRate, std::shared_ptr<AudioSink> sink, AudioSink::AbortCheck aborted);
    // Drops what is still queued.
    ~AudioPipe();

    // Queues mono 16-bit samples with their linear gain; false once a write failed or was
    // aborted. Blocks while much is queued (a device plays slower than speech is made).
    bool push(const qint16 *samples, int count, float gain);
    // Writes everything queued and what the converter still holds; returns the bytes given to
    // the sink, whether or not they were written.
    qint64 finish();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
