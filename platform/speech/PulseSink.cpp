#include "PulseSink.h"

#include "PulseOutputs.h"
#include "SpError.h"

#include <QDebug>
#include <chrono>
#include <pulse/pulseaudio.h>
#include <sys/time.h>

namespace platform {

namespace {
// Small buffers keep Stop and Pause immediate and the played position close to the ear.
constexpr pa_usec_t TargetLatencyUsec = 80 * 1000;
constexpr auto TimingRefresh = std::chrono::milliseconds(15);

class MainloopLock
{
public:
    explicit MainloopLock(pa_threaded_mainloop *loop)
        : m_loop(loop)
    {
        pa_threaded_mainloop_lock(m_loop);
    }
    ~MainloopLock() { pa_threaded_mainloop_unlock(m_loop); }
    MainloopLock(const MainloopLock &) = delete;
    MainloopLock &operator=(const MainloopLock &) = delete;

private:
    pa_threaded_mainloop *m_loop;
};
} // namespace

struct PulseSink::Private
{
    SpObjectToken output;
    PcmFormat format;
    pa_sample_spec spec {};
    pa_threaded_mainloop *loop = nullptr;
    pa_context *context = nullptr;
    pa_stream *stream = nullptr;
    qint64 written = 0;
    bool paused = false;
    qint64 pausedAt = 0; // the played position when the output was paused
    bool corked = true;
    bool ready = false; // connected; a failure from then on is a loss

    // The latest timing report that shows where playing stands: its read index, and the position
    // being heard at its time stamp.
    struct Anchor
    {
        qint64 read = -1;
        qint64 usec = 0;
        timeval at {};
    } anchor;

    std::chrono::steady_clock::time_point lastUpdate;
    bool warnedLost = false;

    bool lost() const
    {
        return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context))
            || !PA_STREAM_IS_GOOD(pa_stream_get_state(stream));
    }

    // Called on the audio thread when the stream's state changes, and when a write finds it lost.
    void warnIfLost()
    {
        if (warnedLost || !lost())
            return;
        warnedLost = true;
        qWarning("Speech: %s was lost.", qUtf8Printable(nameOfOutput(output)));
    }

    bool playsOnItsOutput() const
    {
        if (lost())
            return false;
        if (output.isNull())
            return true;
        const char *device = pa_stream_get_device_name(stream);
        return device && QString::fromUtf8(device) == output.Id();
    }

    // The server moves a stream off an output that goes away, and back when it returns.
    void reportMove() const
    {
        if (output.isNull())
            return; // the default output is wherever the server says
        if (playsOnItsOutput())
            qWarning("Speech: %s is there again.", qUtf8Printable(nameOfOutput(output)));
        else
            qWarning("Speech: the server moved speech off %s.", qUtf8Printable(nameOfOutput(output)));
    }

    static void signal(pa_threaded_mainloop *loop) { pa_threaded_mainloop_signal(loop, 0); }

    // The server's own library clock keeps running while a fresh stream has not started to
    // play yet, and never goes back; the position is worked out from the timing reports instead:
    // what the server read, less what its output still holds, plus the time since then, never
    // more than the server read.
    qint64 played()
    {
        // The server plays out what its output already holds after a cork; a paused voice
        // must not raise the events of that tail, so the position stands still until resumed.
        if (paused)
            return pausedAt;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastUpdate > TimingRefresh) {
            lastUpdate = now;
            if (pa_operation *operation = pa_stream_update_timing_info(stream, nullptr, nullptr))
                pa_operation_unref(operation);
        }
        const pa_timing_info *timing = pa_stream_get_timing_info(stream);
        if (!timing || timing->read_index_corrupt)
            return 0;
        const qint64 read = std::max<qint64>(timing->read_index, 0);
        // Once the stream has run dry its output holds silence after our last byte, and later
        // reports still give the output's whole latency: the first report at this read index
        // says when the last byte is heard.
        const bool ranDry = read == anchor.read && !timing->playing;
        if (!ranDry && pa_timeval_cmp(&timing->timestamp, &anchor.at) != 0) {
            anchor.read = read;
            anchor.usec = qint64(pa_bytes_to_usec(uint64_t(read), &spec)) - qint64(timing->sink_usec);
            anchor.at = timing->timestamp;
        }
        qint64 usec = anchor.usec;
        if (!corked) {
            timeval tv;
            gettimeofday(&tv, nullptr);
            usec += qint64(pa_timeval_diff(&tv, &anchor.at));
        }
        const qint64 bytes = qint64(pa_usec_to_bytes(pa_usec_t(std::max<qint64>(usec, 0)), &spec));
        return std::clamp<qint64>(bytes, 0, read);
    }

    void waitFor(pa_operation *operation)
    {
        if (!operation)
            return;
        while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
            pa_threaded_mainloop_wait(loop);
        pa_operation_unref(operation);
    }

    void setCorked(bool cork)
    {
        if (cork == corked)
            return;
        corked = cork;
        if (pa_operation *operation = pa_stream_cork(stream, cork ? 1 : 0, nullptr, nullptr))
            pa_operation_unref(operation);
    }

    [[noreturn]] void fail(long number, const QString &what)
    {
        const QString reason = QString::fromUtf8(pa_strerror(pa_context_errno(context)));
        throw SpError(number, what + QStringLiteral(": ") + reason);
    }

    void connect()
    {
        loop = pa_threaded_mainloop_new();
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Speakdesk speech");
        pa_context_set_state_callback(
            context, [](pa_context *, void *data) { signal(static_cast<pa_threaded_mainloop *>(data)); },
            loop);
        if (pa_threaded_mainloop_start(loop) < 0)
            throw SpError(SpErrorCode::NoAudioDevice, QStringLiteral("The audio thread cannot be started."));

        MainloopLock lock(loop);
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            fail(SpErrorCode::NoAudioDevice, QStringLiteral("No audio server"));
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY)
                break;
            if (!PA_CONTEXT_IS_GOOD(state))
                fail(SpErrorCode::NoAudioDevice, QStringLiteral("No audio server"));
            pa_threaded_mainloop_wait(loop);
        }

        spec.format = format.bitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
        spec.rate = uint32_t(format.sampleRate);
        spec.channels = uint8_t(format.channels);
        if (!pa_sample_spec_valid(&spec))
            throw SpError(SpErrorCode::FormatNotSupported, QStringLiteral("The audio format is not valid."));
        stream = pa_stream_new(context, "Speech", &spec, nullptr);
        if (!stream)
            fail(SpErrorCode::FormatNotSupported,
                QStringLiteral("The audio output does not take this format"));
        pa_stream_set_state_callback(
            stream,
            [](pa_stream *, void *data) {
                auto *self = static_cast<Private *>(data);
                if (self->ready)
                    self->warnIfLost();
                signal(self->loop);
            },
            this);
        pa_stream_set_write_callback(
            stream,
            [](pa_stream *, size_t, void *data) { signal(static_cast<pa_threaded_mainloop *>(data)); }, loop);
        pa_stream_set_moved_callback(
            stream, [](pa_stream *, void *data) { static_cast<Private *>(data)->reportMove(); }, this);
        pa_stream_set_latency_update_callback(
            stream, [](pa_stream *, void *data) { signal(static_cast<pa_threaded_mainloop *>(data)); }, loop);

        pa_buffer_attr attr;
        attr.maxlength = uint32_t(-1);
        attr.tlength = uint32_t(pa_usec_to_bytes(TargetLatencyUsec, &spec));
        // Playing starts with the first frame written, so the last words of an utterance need no
        // trigger, and stops when the stream runs dry. (Without pre-buffering the server would
        // play on through the silence and skip as much of the next speech as the wait lasted.)
        attr.prebuf = uint32_t(format.bytesPerFrame());
        attr.minreq = uint32_t(-1);
        attr.fragsize = uint32_t(-1);
        const auto flags = pa_stream_flags_t(
            PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
        const QByteArray device = output.Id().toUtf8();
        if (pa_stream_connect_playback(
                stream, device.isEmpty() ? nullptr : device.constData(), &attr, flags, nullptr, nullptr)
            < 0)
            fail(SpErrorCode::NoAudioDevice,
                QStringLiteral("The audio output \"%1\" cannot be opened").arg(output.Id()));
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(stream);
            if (state == PA_STREAM_READY)
                break;
            if (!PA_STREAM_IS_GOOD(state))
                fail(SpErrorCode::NoAudioDevice,
                    QStringLiteral("The audio output \"%1\" cannot be opened").arg(output.Id()));
            pa_threaded_mainloop_wait(loop);
        }
        ready = true;
    }

    void disconnect()
    {
        if (!loop)
            return;
        pa_threaded_mainloop_stop(loop);
        ready = false; // closing the stream is no loss
        if (stream) {
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
        if (context) {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        pa_threaded_mainloop_free(loop);
    }
};

PulseSink::PulseSink(const SpObjectToken &output, const PcmFormat &format)
    : d(std::make_unique<Private>())
{
    d->output = output;
    d->format = format;
    try {
        d->connect();
    } catch (...) {
        d->disconnect();
        throw;
    }
}

PulseSink::~PulseSink()
{
    d->disconnect();
}

PcmFormat PulseSink::format() const
{
    return d->format;
}

bool PulseSink::lost()
{
    MainloopLock lock(d->loop);
    return d->lost();
}

bool PulseSink::playsOnItsOutput()
{
    MainloopLock lock(d->loop);
    return d->playsOnItsOutput();
}

bool PulseSink::write(const char *data, qsizetype size, const AbortCheck &aborted)
{
    MainloopLock lock(d->loop);
    d->setCorked(d->paused);
    while (size > 0) {
        if (aborted())
            return false;
        const size_t writable = d->lost() ? size_t(-1) : pa_stream_writable_size(d->stream);
        if (writable == size_t(-1)) {
            // The server went away: the rest is dropped as if played, so speech still ends.
            d->warnIfLost();
            d->written += size;
            return true;
        }
        if (writable == 0) {
            pa_threaded_mainloop_wait(d->loop);
            continue;
        }
        const size_t frame = size_t(d->format.bytesPerFrame());
        size_t chunk = std::min(writable, size_t(size));
        if (chunk > frame)
            chunk -= chunk % frame;
        if (pa_stream_write(d->stream, data, chunk, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return false;
        d->written += qint64(chunk);
        data += chunk;
        size -= qsizetype(chunk);
    }
    return true;
}

qint64 PulseSink::writtenPosition()
{
    MainloopLock lock(d->loop);
    return d->written;
}

qint64 PulseSink::playedPosition()
{
    MainloopLock lock(d->loop);
    return d->lost() ? d->written : std::min(d->played(), d->written);
}

void PulseSink::flush()
{
    MainloopLock lock(d->loop);
    d->setCorked(true); // idle until the next write
    d->waitFor(pa_stream_flush(
        d->stream,
        [](pa_stream *, int, void *data) { Private::signal(static_cast<pa_threaded_mainloop *>(data)); },
        d->loop));
    // The server moved its write index back to what is being played; follow it.
    d->waitFor(pa_stream_update_timing_info(
        d->stream,
        [](pa_stream *, int, void *data) { Private::signal(static_cast<pa_threaded_mainloop *>(data)); },
        d->loop));
    if (const pa_timing_info *timing = pa_stream_get_timing_info(d->stream);
        timing && !timing->write_index_corrupt)
        d->written = timing->write_index;
    pa_threaded_mainloop_signal(d->loop, 0);
}

void PulseSink::setPaused(bool paused)
{
    MainloopLock lock(d->loop);
    if (paused && !d->paused)
        d->pausedAt = std::min(d->played(), d->written);
    const bool waiting = d->paused && d->pausedAt < d->written;
    d->paused = paused;
    // An idle stream stays corked until speech is written to it.
    if (paused || waiting)
        d->setCorked(paused);
    pa_threaded_mainloop_signal(d->loop, 0);
}

void PulseSink::idle()
{
    MainloopLock lock(d->loop);
    if (d->played() >= d->written)
        d->setCorked(true);
}

void PulseSink::wake()
{
    MainloopLock lock(d->loop);
    pa_threaded_mainloop_signal(d->loop, 0);
}

} // namespace platform
