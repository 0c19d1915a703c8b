#pragma once

#include "SpStreams.h"

#include <QByteArray>
#include <memory>

namespace platform {

// Turns mono 16-bit samples at a source rate into an output format: gain, rate (libsoxr),
// channels and sample width. One converter per continuous piece of audio.
class AudioConverter
{
public:
    AudioConverter(int sourceRate, const PcmFormat &output);
    ~AudioConverter();

    // gain is linear, 0..1.
    QByteArray convert(const qint16 *samples, qsizetype count, float gain);
    // The samples still held by the resampler.
    QByteArray finish();
    bool resamples() const { return bool(m_resampler); }

private:
    QByteArray encode(const qint16 *samples, qsizetype count) const;

    struct Resampler;
    PcmFormat m_output;
    std::unique_ptr<Resampler> m_resampler;
};

} // namespace platform
