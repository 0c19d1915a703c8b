#include "AudioConverter.h"

#include "SpError.h"

#include <algorithm>
#include <cmath>
#include <soxr.h>
#include <vector>

namespace platform {

namespace {
// Gains are applied in 1.15 fixed point; this is a gain of 1.
constexpr int UnityGain = 1 << 15;
} // namespace

struct AudioConverter::Resampler
{
    soxr_t soxr = nullptr;
    double ratio = 1.0;
    ~Resampler()
    {
        if (soxr)
            soxr_delete(soxr);
    }
};

AudioConverter::AudioConverter(int sourceRate, const PcmFormat &output)
    : m_output(output)
{
    if (sourceRate == output.sampleRate)
        return;
    m_resampler = std::make_unique<Resampler>();
    m_resampler->ratio = double(output.sampleRate) / sourceRate;
    soxr_error_t error = nullptr;
    // 16-bit in and out: soxr clips for us. Dither would only add noise to a 16-bit source.
    soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    io.flags |= SOXR_NO_DITHER;
    // Medium quality is plenty for speech, and for 22050 to 48000 Hz libsoxr's medium recipe is
    // faster than its low one.
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_MQ, 0);
    m_resampler->soxr = soxr_create(sourceRate, output.sampleRate, 1, &error, &io, &quality, nullptr);
    if (error)
        throw SpError(SpErrorCode::FormatNotSupported,
            QStringLiteral("Cannot convert audio to %1 Hz: %2").arg(output.sampleRate).arg(error));
}

AudioConverter::~AudioConverter() = default;

QByteArray AudioConverter::convert(const qint16 *samples, qsizetype count, float gain)
{
    const int fixedGain = int(std::lround(std::clamp(gain, 0.0f, 1.0f) * float(UnityGain)));
    std::vector<qint16> scaled;
    if (fixedGain != UnityGain) {
        scaled.resize(std::size_t(count));
        for (qsizetype i = 0; i < count; ++i)
            scaled[std::size_t(i)] = qint16((samples[i] * fixedGain + UnityGain / 2) >> 15);
        samples = scaled.data();
    }
    if (!m_resampler)
        return encode(samples, count);

    std::vector<qint16> output(std::size_t(std::ceil(double(count) * m_resampler->ratio)) + 64);
    size_t done = 0;
    size_t produced = 0;
    soxr_process(
        m_resampler->soxr, samples, std::size_t(count), &done, output.data(), output.size(), &produced);
    return encode(output.data(), qsizetype(produced));
}

QByteArray AudioConverter::finish()
{
    if (!m_resampler)
        return {};
    QByteArray result;
    std::vector<qint16> output(4096);
    for (;;) {
        size_t produced = 0;
        soxr_process(m_resampler->soxr, nullptr, 0, nullptr, output.data(), output.size(), &produced);
        if (produced == 0)
            break;
        result += encode(output.data(), qsizetype(produced));
    }
    return result;
}

QByteArray AudioConverter::encode(const qint16 *samples, qsizetype count) const
{
    const int channels = m_output.channels;
    // The engine's own layout (little-endian on every machine we build for) goes out as it is.
    if (m_output.bitsPerSample == 16 && channels == 1)
        return QByteArray(reinterpret_cast<const char *>(samples), count * qsizetype(sizeof(qint16)));
    QByteArray bytes(count * m_output.bytesPerFrame(), Qt::Uninitialized);
    if (m_output.bitsPerSample == 8) {
        auto *out = reinterpret_cast<quint8 *>(bytes.data());
        for (qsizetype i = 0; i < count; ++i) {
            // Rounded to the nearest of 256 steps, unsigned around 128.
            const auto value = quint8(std::min((samples[i] + 128) >> 8, 127) + 128);
            for (int c = 0; c < channels; ++c)
                *out++ = value;
        }
    } else {
        auto *out = reinterpret_cast<qint16 *>(bytes.data());
        for (qsizetype i = 0; i < count; ++i) {
            for (int c = 0; c < channels; ++c)
                *out++ = samples[i];
        }
    }
    return bytes;
}

} // namespace platform
