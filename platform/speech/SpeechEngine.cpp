/*
 * Queues speech as numbered jobs that one worker thread speaks in turn through StreamSpeaker,
 * which posts their events to the pacer. The pacer's batches come back to onEvents, which drops
 * purged events, delivers the rest and, at an EndStream, advances doneStream, the number that
 * blocking callers wait on. A purge raises the shared generation, which makes pending events stale
 * and the running stream abort. A sink must be set before the first speak, pause or resume, since
 * they lead to its use.
 */
#include "SpeechEngine.h"

#include "AudioSink.h"
#include "Espeak.h"
#include "EventPacer.h"
#include "MarkupTranslator.h"
#include "SpError.h"
#include "SpVoice.h"
#include "SpeechFiles.h"
#include "SpeechJob.h"
#include "StreamSpeaker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

struct SpeechEngine::Private
{
    SpeechControls controls;
    std::function<void(std::vector<SpeechEvent> &&)> deliver;

    mutable std::mutex mutex; // guards everything below except the pacer
    std::condition_variable jobsChanged;
    std::condition_variable doneChanged;
    std::deque<SpeechJob> jobs;
    std::shared_ptr<AudioSink> sink;
    std::shared_ptr<AudioSink> speakingSink; // the sink of the stream being spoken
    SpObjectToken voice;
    // Raised before use, so the first stream is 1 and 0 can stand for no stream.
    long lastStream = 0;
    long doneStream = 0; // every stream up to this one has ended or was purged
    bool paused = false;
    bool stopping = false;

    std::unique_ptr<EventPacer> pacer;
    std::thread worker;
    MarkupTranslator persistentMarkup { espeak::voices() };

    void markDone(long stream)
    {
        std::lock_guard lock(mutex);
        // A purge may already have moved this further: with streams 1 to 3 purged it is 3, and a
        // late end of stream 1 must not pull it back.
        doneStream = std::max(doneStream, stream);
        doneChanged.notify_all();
    }

    void onEvents(std::vector<SpeechEvent> &&events)
    {
        const quint64 current = controls.generation.load();
        std::erase_if(events, [current](const SpeechEvent &e) { return e.generation != current; });
        if (events.empty())
            return;
        long ended = 0;
        for (const SpeechEvent &event : events) {
            if (event.kind == SpeechEvent::EndStream)
                ended = event.stream;
        }
        // Delivered before markDone, so a caller woken by this end finds the events already handed
        // over.
        deliver(std::move(events));
        if (ended)
            markDone(ended);
    }

    void purge()
    {
        // Copies keep the sinks alive after the mutex is released, when the worker may reset
        // speakingSink.
        std::shared_ptr<AudioSink> sinks[2];
        {
            std::lock_guard lock(mutex);
            controls.generation.fetch_add(1);
            jobs.clear();
            // Purged streams raise no EndStream, so their waiters are released here.
            doneStream = lastStream;
            // The stream being spoken, and the output that may still sound the end of the last one.
            sinks[0] = speakingSink;
            if (sink != speakingSink)
                sinks[1] = sink;
            doneChanged.notify_all();
        }
        pacer->dropBefore(controls.generation.load());
        for (const auto &active : sinks) {
            if (active) {
                active->flush();
                active->wake();
            }
        }
    }

    void run()
    {
        for (;;) {
            SpeechJob job;
            {
                std::unique_lock lock(mutex);
                jobsChanged.wait(lock, [this] { return stopping || !jobs.empty(); });
                if (stopping)
                    return;
                job = std::move(jobs.front());
                jobs.pop_front();
                speakingSink = job.sink;
                // pause reaches only the current and the speaking sink; a job queued with a sink
                // since replaced gets the present state here.
                job.sink->setPaused(paused);
            }
            StreamSpeaker(job, controls, *pacer).speak(persistentMarkup);
            std::lock_guard lock(mutex);
            speakingSink.reset();
        }
    }
};

SpeechEngine::SpeechEngine(std::function<void(std::vector<SpeechEvent> &&)> deliver)
    : d(std::make_unique<Private>())
{
    d->deliver = std::move(deliver);
    // The pacer must exist before the worker starts, which dereferences it for its first job.
    d->pacer = std::make_unique<EventPacer>(
        [this](EventPacer::Events &&events) { d->onEvents(std::move(events)); });
    d->worker = std::thread([this] { d->run(); });
}

SpeechEngine::~SpeechEngine()
{
    // Empties the queue and aborts the stream being spoken, so that the join below can end early.
    d->purge();
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->jobsChanged.notify_all();
    d->worker.join();
    // Only after the join, since the worker may post to the pacer until then.
    d->pacer.reset();
}

void SpeechEngine::setSink(std::shared_ptr<AudioSink> sink)
{
    std::lock_guard lock(d->mutex);
    sink->setPaused(d->paused);
    d->sink = std::move(sink);
}

std::shared_ptr<AudioSink> SpeechEngine::sink() const
{
    std::lock_guard lock(d->mutex);
    return d->sink;
}

void SpeechEngine::setVoice(const SpObjectToken &voice)
{
    std::lock_guard lock(d->mutex);
    d->voice = voice;
}

SpObjectToken SpeechEngine::voice() const
{
    std::lock_guard lock(d->mutex);
    return d->voice;
}

long SpeechEngine::rate() const
{
    return d->controls.rate.load();
}

void SpeechEngine::setRate(long rate)
{
    d->controls.rate.store(rate);
}

long SpeechEngine::volume() const
{
    return d->controls.volume.load();
}

void SpeechEngine::setVolume(long volume)
{
    d->controls.volume.store(volume);
}

long SpeechEngine::speak(const QString &text, quint32 flags)
{
    SpeechJob job;
    job.text = text;
    job.flags = flags;
    // Checked first: a file that throws neither purges the current speech nor takes a stream
    // number.
    if ((flags & SVSFIsFilename) && !text.isNull())
        job.source = checkSpeechFile(text);
    if (flags & SVSFPurgeBeforeSpeak) {
        d->purge();
        if (text.isNull())
            return 0;
    }

    long stream = 0;
    {
        std::lock_guard lock(d->mutex);
        // Number, generation and queue change under one lock: streams are queued in number order,
        // and a purge either clears this job or has raised the generation it takes.
        stream = ++d->lastStream;
        job.stream = stream;
        job.generation = d->controls.generation.load();
        job.voice = d->voice;
        job.sink = d->sink;
        d->jobs.push_back(std::move(job));
    }
    d->jobsChanged.notify_all();

    if (!(flags & SVSFlagsAsync)) {
        std::unique_lock lock(d->mutex);
        d->doneChanged.wait(lock, [&] { return d->doneStream >= stream; });
    }
    return stream;
}

void SpeechEngine::pause()
{
    {
        std::lock_guard lock(d->mutex);
        d->paused = true;
        d->sink->setPaused(true);
        if (d->speakingSink)
            d->speakingSink->setPaused(true);
    }
    // After Pause returns no further event is handed over until Resume. Outside the engine's
    // lock: a delivery that ends a stream takes it.
    d->pacer->settle();
}

void SpeechEngine::resume()
{
    std::lock_guard lock(d->mutex);
    d->paused = false;
    d->sink->setPaused(false);
    if (d->speakingSink)
        d->speakingSink->setPaused(false);
}

bool SpeechEngine::waitUntilDone(long msTimeout)
{
    std::unique_lock lock(d->mutex);
    // lastStream is read at each check, so speech queued during the wait prolongs it. With nothing
    // queued yet, 0 >= 0 holds at once.
    const auto done = [this] { return d->doneStream >= d->lastStream; };
    if (msTimeout < 0) {
        d->doneChanged.wait(lock, done);
        return true;
    }
    return d->doneChanged.wait_for(lock, std::chrono::milliseconds(msTimeout), done);
}

quint64 SpeechEngine::generation() const
{
    return d->controls.generation.load();
}

} // namespace platform
