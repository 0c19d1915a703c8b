#include "EventPacer.h"

#include "AudioSink.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {
// How often the played position is looked at while an event is due soon.
constexpr auto MaximumPoll = std::chrono::milliseconds(20);
constexpr auto MinimumPoll = std::chrono::milliseconds(2);

struct Pending
{
    std::shared_ptr<AudioSink> sink;
    qint64 position;
    SpeechEvent event;
};
} // namespace

struct EventPacer::Private
{
    Deliver deliver;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Pending> queue;
    bool stopping = false;
    bool idle = false; // waiting for an event without a time limit
    std::thread thread;

    // Moves the due events from the head of the queue into due; returns how long to wait for
    // the next one when the head is not due yet.
    std::chrono::milliseconds takeDue(Events &due, std::vector<std::shared_ptr<AudioSink>> &finished)
    {
        while (!queue.empty()) {
            Pending &head = queue.front();
            const std::shared_ptr<AudioSink> sink = head.sink;
            const qint64 played = sink->playedPosition();
            // An event is due once the first byte of its audio has been played. When no more audio
            // is coming, everything up to the end of what was written is due once that has played
            // (an event's place, worked out from milliseconds, can lie a frame past the end).
            const bool isDue = played > head.position
                || (!sink->isStreaming() && played >= std::min(head.position, sink->writtenPosition()));
            if (!isDue) {
                const PcmFormat format = sink->format();
                const qint64 bytesPerSecond = qint64(format.sampleRate) * format.bytesPerFrame();
                const auto wait
                    = std::chrono::milliseconds((head.position - played) * 1000 / bytesPerSecond / 2);
                return std::clamp<std::chrono::milliseconds>(wait, MinimumPoll, MaximumPoll);
            }
            const bool endOfStream = head.event.kind == SpeechEvent::EndStream;
            due.push_back(std::move(head.event));
            queue.pop_front();
            if (endOfStream && (queue.empty() || queue.front().sink != sink))
                finished.push_back(sink);
        }
        return MaximumPoll;
    }

    void run()
    {
        std::unique_lock lock(mutex);
        Events due;
        std::vector<std::shared_ptr<AudioSink>> finished;
        bool justDelivered = false;
        while (!stopping) {
            if (queue.empty()) {
                // Right after a delivery more events usually follow at once (a file is written
                // much faster than it plays): look again after one poll instead of being woken
                // for each of them.
                if (std::exchange(justDelivered, false)) {
                    changed.wait_for(lock, MaximumPoll);
                } else {
                    idle = true;
                    changed.wait(lock);
                    idle = false;
                }
                continue;
            }
            const auto wait = takeDue(due, finished);
            if (due.empty()) {
                changed.wait_for(lock, wait);
                continue;
            }
            // Delivering only queues a call to the voice's thread, so holding the lock is cheap
            // and keeps a purge from slipping between the check and the delivery.
            deliver(std::exchange(due, {}));
            justDelivered = true;
            for (const auto &sink : finished)
                sink->idle();
            finished.clear();
        }
    }
};

EventPacer::EventPacer(Deliver deliver)
    : d(std::make_unique<Private>())
{
    d->deliver = std::move(deliver);
    d->thread = std::thread([this] { d->run(); });
}

EventPacer::~EventPacer()
{
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->changed.notify_all();
    d->thread.join();
}

void EventPacer::post(const std::shared_ptr<AudioSink> &sink, qint64 sinkPosition, SpeechEvent event)
{
    bool wake = false;
    {
        std::lock_guard lock(d->mutex);
        // Keep the queue ordered by position within one sink; a later event never overtakes.
        auto at = d->queue.end();
        while (at != d->queue.begin()) {
            auto before = std::prev(at);
            if (before->sink != sink || before->position <= sinkPosition)
                break;
            at = before;
        }
        // The thread only ever waits for the head of the queue, and while it polls it looks at a
        // new head within one poll; waking it for every word and phoneme costs a thread switch each.
        wake = at == d->queue.begin() && (d->idle || !d->queue.empty());
        d->queue.insert(at, Pending { sink, sinkPosition, std::move(event) });
    }
    if (wake)
        d->changed.notify_all();
}

void EventPacer::dropBefore(quint64 generation)
{
    std::lock_guard lock(d->mutex);
    std::erase_if(d->queue, [generation](const Pending &p) { return p.event.generation < generation; });
}

void EventPacer::settle()
{
    std::lock_guard lock(d->mutex);
}

} // namespace platform
