/*
 * Puts a QObject with signals in front of the speech engine. Calls go down to the engine, which is
 * given a sink for either an open file or an audio device; rate, volume and voice are checked here
 * first. Events come back through a callback that appends them to a locked queue and posts one
 * call to the object's own thread, where they are emitted as signals in slices. The output stream,
 * the open device and the format flag are kept beside that queue in SpVoicePrivate.
 */
#include "SpVoice.h"

#include "DeviceOutput.h"
#include "Espeak.h"
#include "FileSink.h"
#include "PulseOutputs.h"
#include "SpeechEngine.h"
#include "VoiceList.h"

#include <QElapsedTimer>
#include <deque>
#include <mutex>
#include <optional>

namespace platform {

struct SpVoicePrivate
{
    std::shared_ptr<SpBaseStream> outputStream;
    SpObjectToken audioOutput;
    bool allowFormatChanges = true;
    // The device output stays open while speech goes to a file, and setting the same device and
    // format again keeps it, so speaking never waits for a new server stream.
    std::optional<DeviceOutput> device;

    // Events the engine handed over, waiting to be raised on the voice's thread.
    std::mutex eventsMutex;
    std::deque<SpeechEvent> events;
    // True from the moment a raiseWaitingEvents call is posted until one finds the queue empty, so
    // at most one is pending. Guarded by eventsMutex, like the queue.
    bool raiseQueued = false;
};

namespace {
// A file is written many times faster than it would play: thousands of events a second. They are
// raised a slice of this length at a time, so that the thread paints and takes input between.
constexpr int RaiseSliceMs = 10;
} // namespace

SpVoice::SpVoice(QObject *parent)
    : QObject(parent)
{
    espeak::start();
    // Made before the engine, whose callback uses it.
    m_private = std::make_unique<SpVoicePrivate>();
    m_engine = std::make_unique<SpeechEngine>([this](std::vector<SpeechEvent> &&events) {
        std::lock_guard lock(m_private->eventsMutex);
        m_private->events.insert(m_private->events.end(), std::make_move_iterator(events.begin()),
            std::make_move_iterator(events.end()));
        // Only the delivery that finds the flag clear posts a call; later batches just join the
        // queue. The queued connection makes the call run on this object's thread from its event
        // loop, even when the delivery comes from another thread.
        if (!std::exchange(m_private->raiseQueued, true))
            QMetaObject::invokeMethod(
                this, [this] { raiseWaitingEvents(); }, Qt::QueuedConnection);
    });
    const QList<SpObjectToken> voices = listedVoices();
    if (!voices.isEmpty())
        m_engine->setVoice(voices.first());
    // The null token selects the server's default output. Format changes are still allowed at this
    // point, so the stream takes 22 kHz 16-bit mono.
    setAudioOutputStream(std::make_shared<SpMMAudioOut>(SpObjectToken()));
}

SpVoice::~SpVoice()
{
    // The engine must go first, because its callback uses m_private. Left to themselves, members
    // are destroyed in reverse order of declaration, and m_private would be gone before the
    // engine.
    m_engine.reset();
}

void SpVoice::prepare()
{
    espeak::startInBackground();
}

void SpVoice::raiseWaitingEvents()
{
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        SpeechEvent event;
        {
            // The lock covers taking one event, not raising it, so a slot may call back into the
            // voice and the engine can deliver more meanwhile.
            std::lock_guard lock(m_private->eventsMutex);
            if (m_private->events.empty()) {
                m_private->raiseQueued = false;
                return;
            }
            // Tested after the empty check, so a drained queue clears the flag instead of posting
            // another pass. On this break the flag stays true, since the call posted below takes
            // over. The limit acts only between events: if one slot takes 25 ms, the slice ends
            // after it.
            if (slice.elapsed() >= RaiseSliceMs)
                break;
            event = std::move(m_private->events.front());
            m_private->events.pop_front();
        }
        raise(event);
    }
    // The rest after the events queued meanwhile; later deliveries join the same queue.
    QMetaObject::invokeMethod(
        this, [this] { raiseWaitingEvents(); }, Qt::QueuedConnection);
}

void SpVoice::raise(const SpeechEvent &e)
{
    // Speech purged after this event was queued is not reported any more.
    if (e.generation != m_engine->generation())
        return;
    const QVariant position = QVariant::fromValue(qlonglong(e.streamPosition));
    switch (e.kind) {
    case SpeechEvent::StartStream:
        Q_EMIT StartStream(e.stream, position);
        break;
    case SpeechEvent::EndStream:
        Q_EMIT EndStream(e.stream, position);
        break;
    case SpeechEvent::VoiceChange:
        Q_EMIT VoiceChange(e.stream, position, e.voice);
        break;
    case SpeechEvent::Bookmark:
        Q_EMIT Bookmark(e.stream, position, e.text, e.value);
        break;
    case SpeechEvent::Word:
        Q_EMIT Word(e.stream, position, e.characterPosition, e.length);
        break;
    case SpeechEvent::Sentence:
        Q_EMIT Sentence(e.stream, position, e.characterPosition, e.length);
        break;
    case SpeechEvent::Phoneme:
        Q_EMIT Phoneme(e.stream, position, e.duration, short(e.next), int(e.value), short(e.current));
        break;
    case SpeechEvent::Viseme:
        Q_EMIT Viseme(e.stream, position, e.duration, int(e.next), int(e.value), int(e.current));
        break;
    case SpeechEvent::AudioLevel:
        Q_EMIT AudioLevel(e.stream, position, e.value);
        break;
    }
}

// The filter arguments are ignored; the whole list is returned.
SpObjectTokens SpVoice::GetVoices(const QString &, const QString &) const
{
    return SpObjectTokens(listedVoices(), QStringLiteral("voice"));
}

SpObjectTokens SpVoice::GetAudioOutputs(const QString &, const QString &) const
{
    return SpObjectTokens(pulseOutputs(), QStringLiteral("audio output"));
}

SpObjectToken SpVoice::Voice() const
{
    return m_engine->voice();
}

void SpVoice::setVoice(const SpObjectToken &token)
{
    for (const SpObjectToken &voice : listedVoices()) {
        // Only the id is compared, and the engine receives the listed token, so a caller's
        // differing description or languages have no effect. An unknown id throws before the
        // engine is touched.
        if (voice.Id() == token.Id()) {
            m_engine->setVoice(voice);
            return;
        }
    }
    throw SpError(SpErrorCode::InvalidArgument, QStringLiteral("There is no voice \"%1\".").arg(token.Id()));
}

SpObjectToken SpVoice::AudioOutput() const
{
    return m_private->audioOutput;
}

void SpVoice::setAudioOutput(const SpObjectToken &token)
{
    // The format carries over from one device to the next: type 34 stays 34. After a file stream
    // it starts again from the default, so that a file's format is not imposed on the device.
    int type = SAFT22kHz16BitMono;
    if (std::dynamic_pointer_cast<SpMMAudioOut>(m_private->outputStream))
        type = m_private->outputStream->Format().Type();
    auto stream = std::make_shared<SpMMAudioOut>(token);
    stream->Format().setType(type);
    const bool allow = m_private->allowFormatChanges;
    // Cleared for the nested call, which would otherwise replace the type just set with 22 kHz
    // 16-bit mono. The caller's setting is put back on success and on failure alike.
    m_private->allowFormatChanges = false;
    try {
        setAudioOutputStream(stream);
    } catch (...) {
        m_private->allowFormatChanges = allow;
        throw;
    }
    m_private->allowFormatChanges = allow;
}

std::shared_ptr<SpBaseStream> SpVoice::AudioOutputStream() const
{
    return m_private->outputStream;
}

void SpVoice::setAudioOutputStream(const std::shared_ptr<SpBaseStream> &stream)
{
    if (!stream)
        throw SpError(SpErrorCode::InvalidArgument, QStringLiteral("No output stream was given."));
    if (auto file = std::dynamic_pointer_cast<SpFileStream>(stream)) {
        // A file stream has a writer only between Open and Close, so it must be opened before it
        // is set here. The sink gets the shared writer, not the stream.
        if (!file->writer())
            throw SpError(SpErrorCode::InvalidArgument, QStringLiteral("The file stream is not open."));
        m_engine->setSink(std::make_shared<FileSink>(file->writer()));
    } else if (auto device = std::dynamic_pointer_cast<SpMMAudioOut>(stream)) {
        // Allowed format changes let the device take the engine's own format.
        if (m_private->allowFormatChanges)
            device->Format().setType(SAFT22kHz16BitMono);
        const int type = device->Format().Type();
        // The device is kept only when both token and format type match; otherwise the old one is
        // destroyed before its successor is made.
        if (!m_private->device || !m_private->device->isFor(device->device(), type)) {
            m_private->device.reset();
            m_private->device.emplace(device->device(), type);
        }
        m_engine->setSink(m_private->device->sink());
        m_private->audioOutput = device->device();
    } else {
        throw SpError(
            SpErrorCode::InvalidArgument, QStringLiteral("This kind of output stream is not supported."));
    }
    // Recorded last, so that when something above throws, AudioOutputStream() still returns the
    // former stream.
    m_private->outputStream = stream;
}

bool SpVoice::AllowAudioOutputFormatChangesOnNextSet() const
{
    return m_private->allowFormatChanges;
}

void SpVoice::setAllowAudioOutputFormatChangesOnNextSet(bool allow)
{
    // Stays in force until changed here; setting a stream does not use it up.
    m_private->allowFormatChanges = allow;
}

long SpVoice::Rate() const
{
    return m_engine->rate();
}

void SpVoice::setRate(long rate)
{
    // Both ends are valid. A value outside is refused rather than clamped, and the engine keeps
    // its former rate.
    if (rate < -10 || rate > 10)
        throw SpError(
            SpErrorCode::InvalidArgument, QStringLiteral("The rate %1 is not in -10..10.").arg(rate));
    m_engine->setRate(rate);
}

long SpVoice::Volume() const
{
    return m_engine->volume();
}

void SpVoice::setVolume(long volume)
{
    // As with the rate, 0 and 100 are accepted, and a refused value leaves the volume as it was.
    if (volume < 0 || volume > 100)
        throw SpError(
            SpErrorCode::InvalidArgument, QStringLiteral("The volume %1 is not in 0..100.").arg(volume));
    m_engine->setVolume(volume);
}

// The sink is renewed only while a device stream is the current output. The device stays open
// behind a file stream, so without that test speech meant for the file would go to the device. A
// null text skips the step, having nothing to play; an empty but non-null text does not.
long SpVoice::Speak(const QString &text, quint32 flags)
{
    // An output lost since the last Speak (the audio server restarted, say) is found again here.
    if (!text.isNull() && m_private->device
        && std::dynamic_pointer_cast<SpMMAudioOut>(m_private->outputStream))
        m_engine->setSink(m_private->device->sinkForSpeech());
    return m_engine->speak(text, flags);
}

void SpVoice::Pause()
{
    m_engine->pause();
}

void SpVoice::Resume()
{
    m_engine->resume();
}

bool SpVoice::WaitUntilDone(long msTimeout)
{
    return m_engine->waitUntilDone(msTimeout);
}

} // namespace platform
