#include "AudioPipe.h"

#include "AudioConverter.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {
// Samples are handed to the thread in blocks of about 0.2 s of the engine's audio: one thread
// switch per block, not per engine callback. The first block of a stream goes at once so a
// device starts sounding as soon as before.
constexpr std::size_t BlockSamples = 4096;
// How far synthesis may run ahead of the writing.
constexpr std::size_t MaximumBlocks = 16;

struct Block
{
    std::vector<qint16> samples;
    float gain = 1.0f;
};
} // namespace

struct AudioPipe::Private
{
    AudioConverter converter;
    std::shared_ptr<AudioSink> sink;
    AudioSink::AbortCheck aborted;

    // The speaking thread's own: the block being filled.
    Block pending;
    bool firstSent = false;
    // The pipe thread's own until it is joined (the speaking thread's without resampling).
    qint64 written = 0;
    std::thread thread;

    std::mutex mutex; // guards the rest
    std::condition_variable changed;
    std::deque<Block> queue;
    bool finishing = false;
    bool dropping = false; // queued blocks are not written any more
    bool stopped = false; // a write failed or was aborted

    Private(int sourceRate, std::shared_ptr<AudioSink> s, AudioSink::AbortCheck a)
        : converter(sourceRate, s->format())
        , sink(std::move(s))
        , aborted(std::move(a))
    {
    }

    void write(const QByteArray &bytes)
    {
        if (bytes.isEmpty())
            return;
        written += bytes.size();
        if (sink->write(bytes.constData(), bytes.size(), aborted))
            return;
        std::lock_guard lock(mutex);
        stopped = true;
        changed.notify_all();
    }

    void run()
    {
        for (;;) {
            Block block;
            bool skip = false;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [this] { return !queue.empty() || finishing; });
                if (queue.empty())
                    break;
                block = std::move(queue.front());
                queue.pop_front();
                skip = stopped || dropping;
            }
            changed.notify_all();
            if (!skip)
                write(converter.convert(block.samples.data(), qsizetype(block.samples.size()), block.gain));
        }
        std::unique_lock lock(mutex);
        if (stopped || dropping)
            return;
        lock.unlock();
        write(converter.finish());
    }

    // Hands the pending block to the thread; false once writing stopped.
    bool send()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return queue.size() < MaximumBlocks || stopped; });
        if (stopped)
            return false;
        if (!pending.samples.empty())
            queue.push_back(std::exchange(pending, {}));
        pending.samples.reserve(BlockSamples);
        lock.unlock();
        changed.notify_all();
        return true;
    }
};

AudioPipe::AudioPipe(int sourceRate, std::shared_ptr<AudioSink> sink, AudioSink::AbortCheck aborted)
    : d(std::make_unique<Private>(sourceRate, std::move(sink), std::move(aborted)))
{
    // Only resampling costs enough to be worth a thread; without it the hand-over would cost
    // more than the conversion.
    if (!d->converter.resamples())
        return;
    d->pending.samples.reserve(BlockSamples);
    d->thread = std::thread([this] { d->run(); });
}

AudioPipe::~AudioPipe()
{
    {
        std::lock_guard lock(d->mutex);
        d->dropping = true;
        d->finishing = true;
    }
    d->changed.notify_all();
    if (d->thread.joinable())
        d->thread.join();
}

bool AudioPipe::push(const qint16 *samples, int count, float gain)
{
    if (!d->thread.joinable()) {
        d->write(d->converter.convert(samples, count, gain));
        std::lock_guard lock(d->mutex);
        return !d->stopped;
    }
    // A block holds samples of one gain: a volume change starts a new block.
    if (!d->pending.samples.empty() && gain != d->pending.gain && !d->send())
        return false;
    d->pending.gain = gain;
    d->pending.samples.insert(d->pending.samples.end(), samples, samples + count);
    if (d->firstSent && d->pending.samples.size() < BlockSamples) {
        std::lock_guard lock(d->mutex);
        return !d->stopped;
    }
    d->firstSent = true;
    return d->send();
}

qint64 AudioPipe::finish()
{
    if (!d->thread.joinable())
        return d->written;
    if (!d->pending.samples.empty())
        d->send();
    {
        std::lock_guard lock(d->mutex);
        d->finishing = true;
    }
    d->changed.notify_all();
    d->thread.join();
    return d->written;
}

} // namespace platform
