#include "DeviceOutput.h"

#include "ClockSink.h"
#include "PulseOutputs.h"
#include "PulseSink.h"
#include "SpError.h"

#include <QDebug>
#include <algorithm>

namespace platform {

DeviceOutput::DeviceOutput(const SpObjectToken &chosen, int formatType)
    : m_chosen(chosen)
    , m_formatType(formatType)
{
    try {
        open(chosen);
    } catch (const SpError &) {
        // An output that exists but fails is an error; no output at all is no error.
        if (!pulseOutputs().isEmpty())
            throw;
        m_sink = std::make_shared<ClockSink>(PcmFormat::fromType(formatType));
        m_where = Where::Nowhere;
    }
}

DeviceOutput::~DeviceOutput() = default;

bool DeviceOutput::isFor(const SpObjectToken &chosen, int formatType) const
{
    return m_chosen == chosen && m_formatType == formatType;
}

std::shared_ptr<AudioSink> DeviceOutput::sink() const
{
    return m_sink;
}

void DeviceOutput::open(const SpObjectToken &output)
{
    m_sink = std::make_shared<PulseSink>(output, PcmFormat::fromType(m_formatType));
}

std::shared_ptr<AudioSink> DeviceOutput::sinkForSpeech()
{
    auto *pulse = dynamic_cast<PulseSink *>(m_sink.get());
    const bool working = pulse && !pulse->lost(); // a loss was logged when it happened
    if (working && m_where == Where::Chosen && pulse->playsOnItsOutput())
        return m_sink;

    // Lost, moved off the chosen output by the server (it said so), on the default output while
    // the chosen one was gone, or without any output: look again.
    const QList<SpObjectToken> outputs = pulseOutputs();
    const bool chosenThere = m_chosen.isNull()
        ? !outputs.isEmpty()
        : std::any_of(outputs.cbegin(), outputs.cend(),
            [this](const SpObjectToken &output) { return output.Id() == m_chosen.Id(); });
    if (working && !chosenThere)
        return m_sink; // speech goes on where the server plays it
    try {
        if (chosenThere) {
            open(m_chosen);
            m_where = Where::Chosen;
            qWarning("Speech: %s is there again.", qUtf8Printable(nameOfOutput(m_chosen)));
        } else if (!outputs.isEmpty()) {
            open(SpObjectToken());
            m_where = Where::Default;
            qWarning("Speech: %s is gone; speech goes to the default output.",
                qUtf8Printable(nameOfOutput(m_chosen)));
        } else {
            throw SpError(SpErrorCode::NoAudioDevice, QStringLiteral("There is no audio output."));
        }
    } catch (const SpError &) {
        if (m_where != Where::Nowhere)
            qWarning("Speech: there is no audio output; speech is not heard until there is one.");
        m_sink = std::make_shared<ClockSink>(PcmFormat::fromType(m_formatType));
        m_where = Where::Nowhere;
    }
    return m_sink;
}

} // namespace platform
