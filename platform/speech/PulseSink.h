#pragma once

#include "AudioSink.h"
#include "SpTokens.h"

#include <memory>

namespace platform {

// Plays on one output of the PulseAudio server through a stream that stays open between
// utterances, corked while idle, so speaking never waits for a new server stream.
class PulseSink : public AudioSink
{
public:
    // output is a token of pulseOutputs(); a null token is the server's default output. Throws
    // SpError when the server or the output cannot be reached or does not take the format.
    PulseSink(const SpObjectToken &output, const PcmFormat &format);
    ~PulseSink() override;

    PcmFormat format() const override;
    bool write(const char *data, qsizetype size, const AbortCheck &aborted) override;
    qint64 writtenPosition() override;
    qint64 playedPosition() override;
    void flush() override;
    void setPaused(bool paused) override;
    void idle() override;
    void wake() override;

    // The server or the stream went away (said once in the log, when it happens); what is written
    // from then on is dropped as if played.
    bool lost();
    // Whether the stream still plays on the output it was opened for: the server moves a stream
    // elsewhere when its output goes away.
    bool playsOnItsOutput();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
