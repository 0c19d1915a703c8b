#pragma once

#include "Espeak.h"

#include <QtGlobal>
#include <functional>
#include <memory>

namespace platform::espeak {

// Helper processes that synthesize the chunks ahead of the one being written, for speech that
// goes to a file as fast as it is made: the engine is one global object per process, so this is
// how a long text uses every core. Each chunk's audio and events are replayed in the chunks'
// order into the same receiver that in-process synthesis feeds, so the file is the one serial
// synthesis writes, sample for sample.
class SynthesisCrew
{
public:
    // The helpers wanted: SPEAKDESK_SYNTHESIS_PROCESSES when set (0 synthesizes in the program
    // alone), else one per core.
    static int wantedHelpers();
    // Starts helpers beside the running program and waits until their engines run; nothing when
    // none is wanted or none starts.
    static std::unique_ptr<SynthesisCrew> start(int helpers = wantedHelpers());
    ~SynthesisCrew();
    SynthesisCrew(const SynthesisCrew &) = delete;
    SynthesisCrew &operator=(const SynthesisCrew &) = delete;

    // How many chunks may be queued beyond the one being replayed: enough that no helper waits.
    qsizetype lookAhead() const;
    // Queues the next chunk; chunks are numbered from 0 in the order they are queued.
    void queue(Request request);

    enum class Outcome { Replayed, Stopped, NotTaken };
    // Waits for a helper to make chunk index and replays it into receiver: Stopped when the
    // receiver stopped it or aborted() turned true meanwhile. NotTaken when no helper made it (its
    // helper failed, or none is left): the caller synthesizes it itself. Chunks are replayed in
    // their order, each once.
    Outcome replay(qsizetype index, Receiver &receiver, const std::function<bool()> &aborted);

private:
    struct Private;
    explicit SynthesisCrew(std::unique_ptr<Private> d);
    std::unique_ptr<Private> d;
};

} // namespace platform::espeak
