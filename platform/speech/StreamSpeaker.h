#pragma once

#include "SpeechJob.h"

namespace platform {

class EventPacer;
class MarkupTranslator;

// Speaks one job: synthesis, conversion to the sink's format, writing, and the events of the
// stream timed by their place in the audio.
class StreamSpeaker
{
public:
    StreamSpeaker(const SpeechJob &job, const SpeechControls &controls, EventPacer &pacer);
    ~StreamSpeaker();

    // markup carries mark-up state between calls; used only with the mark-up flag. Throws
    // SpError for an unreadable file.
    void speak(MarkupTranslator &markup);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
