#pragma once

#include "SpStreams.h"
#include "SpTokens.h"

#include <memory>

namespace platform {

class AudioSink;

// The device output a voice speaks on: one sink for the chosen output and format, kept open
// between utterances. When the audio server restarts, or the chosen output goes away, speech
// goes on where it can: the next Speak opens the chosen output again, or the server's default
// output while the chosen one is gone, or a clock while there is no output at all, and takes the
// chosen output back once it returns. Each change is said in one log line.
class DeviceOutput
{
public:
    // chosen null: the server's default output. Without any output (no server, or a server
    // without outputs) speech is timed by a clock. Throws SpError when an output that exists
    // cannot be opened in the format.
    DeviceOutput(const SpObjectToken &chosen, int formatType);
    ~DeviceOutput();

    bool isFor(const SpObjectToken &chosen, int formatType) const;
    // The sink speech goes to now, without looking at the server.
    std::shared_ptr<AudioSink> sink() const;
    // The sink for the next Speak, opened again when the output was lost or left.
    std::shared_ptr<AudioSink> sinkForSpeech();

private:
    // What the sink was opened on.
    enum class Where { Chosen, Default, Nowhere };

    void open(const SpObjectToken &output);

    SpObjectToken m_chosen;
    int m_formatType;
    std::shared_ptr<AudioSink> m_sink;
    Where m_where = Where::Chosen;
};

} // namespace platform
