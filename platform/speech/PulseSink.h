#pragma once

#include "AudioSink.h"

#include <QString>
#include <memory>

namespace platform {

// Plays on one output of the PulseAudio server through a stream that stays open between
// utterances (corked while idle), because a new stream takes a second or more to be heard.
class PulseSink : public AudioSink
{
public:
    // deviceName empty: the server's default output. Throws SpError when the server or the
    // output cannot be reached or does not take the format.
    PulseSink(const QString &deviceName, const PcmFormat &format);
    ~PulseSink() override;

    PcmFormat format() const override;
    bool write(const char *data, qsizetype size, const AbortCheck &aborted) override;
    qint64 writtenPosition() override;
    qint64 playedPosition() override;
    void flush() override;
    void setPaused(bool paused) override;
    void idle() override;
    void wake() override;

    QString deviceName() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
