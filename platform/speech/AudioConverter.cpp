#include "AudioConverter.h"

#include "SpError.h"

#include <algorithm>
#include <cmath>
#include <soxr.h>
#include <vector>

namespace platform {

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
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_MQ, 0);
    m_resampler->soxr = soxr_create(sourceRate, output.sampleRate, 1, &error, &io, &quality, nullptr);
    if (error)
        throw SpError(SpErrorCode::FormatNotSupported,
            QStringLiteral("Cannot convert audio to %1 Hz: %2").arg(output.sampleRate).arg(error));
}

AudioConverter::~AudioConverter() = default;

QByteArray AudioConverter::convert(const qint16 *samples, qsizetype count, float gain)
{
    std::vector<float> input(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        input[std::size_t(i)] = float(samples[i]) * gain / 32768.0f;
    if (!m_resampler)
        return encode(input.data(), count);

    std::vector<float> output(std::size_t(std::ceil(double(count) * m_resampler->ratio)) + 64);
    size_t done = 0;
    size_t produced = 0;
    soxr_process(
        m_resampler->soxr, input.data(), input.size(), &done, output.data(), output.size(), &produced);
    return encode(output.data(), qsizetype(produced));
}

QByteArray AudioConverter::finish()
{
    if (!m_resampler)
        return {};
    QByteArray result;
    std::vector<float> output(4096);
    for (;;) {
        size_t produced = 0;
        soxr_process(m_resampler->soxr, nullptr, 0, nullptr, output.data(), output.size(), &produced);
        if (produced == 0)
            break;
        result += encode(output.data(), qsizetype(produced));
    }
    return result;
}

QByteArray AudioConverter::encode(const float *samples, qsizetype count) const
{
    const int channels = m_output.channels;
    QByteArray bytes(count * m_output.bytesPerFrame(), Qt::Uninitialized);
    if (m_output.bitsPerSample == 8) {
        auto *out = reinterpret_cast<quint8 *>(bytes.data());
        for (qsizetype i = 0; i < count; ++i) {
            const auto value = quint8(std::clamp(std::lround(samples[i] * 128.0f) + 128, 0L, 255L));
            for (int c = 0; c < channels; ++c)
                *out++ = value;
        }
    } else {
        auto *out = reinterpret_cast<qint16 *>(bytes.data());
        for (qsizetype i = 0; i < count; ++i) {
            const auto value = qint16(std::clamp(std::lround(samples[i] * 32768.0f), -32768L, 32767L));
            for (int c = 0; c < channels; ++c)
                *out++ = value;
        }
    }
    return bytes;
}

} // namespace platform
