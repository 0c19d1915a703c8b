#include "Espeak.h"

#include "SpError.h"

#include <QDebug>
#include <QDir>
#include <algorithm>
#include <atomic>
#include <future>
#include <espeak-ng/speak_lib.h>
#include <mutex>

namespace platform::espeak {

namespace {
// The engine is one global object inside the library and is not thread-safe.
std::mutex engineMutex;
std::atomic<bool> started = false;

// Milliseconds of audio per callback: small, so the first sound reaches the device quickly.
constexpr int CallbackMilliseconds = 40;

struct Session
{
    Receiver *receiver;
    bool stopped = false;
    qint64 samples = 0; // the engine's samples of this synthesis so far
};
// The synthesis in progress; only set while engineMutex is held.
Session *currentSession = nullptr;

int onSynth(short *wav, int count, espeak_EVENT *events)
{
    Session *session = currentSession;
    if (!session || session->stopped)
        return 1;
    if (!wav)
        count = 0;
    int delivered = 0;
    const auto deliverUpTo = [&](qint64 end) {
        const int to = int(std::clamp<qint64>(end, delivered, count));
        if (to > delivered && !session->receiver->audio(wav + delivered, to - delivered))
            session->stopped = true;
        delivered = to;
    };
    for (espeak_EVENT *e = events; e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        EngineEvent event;
        event.textPosition = e->text_position;
        event.length = e->length;
        event.audioMilliseconds = e->audio_position;
        switch (e->type) {
        case espeakEVENT_WORD:
            event.kind = EngineEvent::Word;
            break;
        case espeakEVENT_SENTENCE:
            event.kind = EngineEvent::Sentence;
            break;
        case espeakEVENT_MARK:
            event.kind = EngineEvent::Mark;
            event.name = e->id.name ? QByteArray(e->id.name) : QByteArray();
            // The sound before a mark is handed over first, so the receiver may add sound there.
            deliverUpTo(qint64(e->audio_position) * SampleRate / 1000 - session->samples);
            break;
        case espeakEVENT_PHONEME:
            event.kind = EngineEvent::Phoneme;
            event.name = QByteArray(e->id.string, int(qstrnlen(e->id.string, sizeof e->id.string)));
            break;
        default:
            continue;
        }
        session->receiver->event(event);
    }
    deliverUpTo(count);
    session->samples += count;
    return session->stopped ? 1 : 0;
}

// The engine would open the file an <audio> element names, and run a shell command on it when it
// is no wave file at the engine's rate; the mark-up translator plays such clips itself and never
// passes the element on. Should one reach the engine all the same, it speaks the element's text.
int refuseUri(int, const char *, const char *)
{
    return 1;
}

QString dataPath()
{
    return qEnvironmentVariable("ESPEAK_DATA_PATH");
}

void startLocked()
{
    if (started)
        return;
    const QByteArray path = QFile::encodeName(dataPath());
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, CallbackMilliseconds,
        path.isEmpty() ? nullptr : path.constData(),
        espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_PHONEME_IPA | espeakINITIALIZE_DONT_EXIT);
    if (rate != SampleRate) {
        const QString where
            = path.isEmpty() ? QStringLiteral("its default data folder") : QString::fromLocal8Bit(path);
        throw SpError(SpErrorCode::EngineUnavailable,
            QStringLiteral("The speech engine cannot start: no usable voice data in %1.").arg(where));
    }
    espeak_SetSynthCallback(onSynth);
    espeak_SetUriCallback(refuseUri);
    started = true;
}

QString readableName(const char *name)
{
    return QString::fromUtf8(name).replace(QLatin1Char('_'), QLatin1Char(' '));
}

QList<SpObjectToken> listVoices()
{
    QList<SpObjectToken> tokens;
    for (const espeak_VOICE **voice = espeak_ListVoices(nullptr); voice && *voice; ++voice) {
        // languages holds a priority byte, then the tag, for each language the voice speaks.
        tokens.append(SpObjectToken(QString::fromUtf8((*voice)->identifier), readableName((*voice)->name),
            QString::fromUtf8((*voice)->languages + 1)));
    }
    return tokens;
}
} // namespace

void start()
{
    if (started)
        return;
    std::lock_guard lock(engineMutex);
    startLocked();
}

QList<SpObjectToken> voices()
{
    // Listed once: the engine is busy for as long as an utterance plays, and a window asking for
    // the list must not wait for that.
    static const QList<SpObjectToken> list = [] {
        std::lock_guard lock(engineMutex);
        startLocked();
        return listVoices();
    }();
    return list;
}

void startInBackground()
{
    // The future waits for the thread when the program ends, so the engine is never torn down
    // under it.
    static const std::future<void> starting = std::async(std::launch::async, [] {
        try {
            voices();
        } catch (const SpError &) {
        }
    });
}

bool synthesize(const Request &request, Receiver &receiver)
{
    std::lock_guard lock(engineMutex);
    startLocked();
    if (!request.voiceId.isEmpty())
        espeak_SetVoiceByName(request.voiceId.constData());
    espeak_SetParameter(espeakRATE, request.wordsPerMinute, 0);
    espeak_SetParameter(espeakWORDGAP, request.wordGap, 0);
    espeak_SetParameter(espeakPUNCTUATION, request.punctuation ? espeakPUNCT_ALL : espeakPUNCT_NONE, 0);

    Session session { &receiver };
    currentSession = &session;
    unsigned int flags = espeakCHARS_UTF8;
    if (request.ssml)
        flags |= espeakSSML;
    if (request.endPause)
        flags |= espeakENDPAUSE;
    const QByteArray text = request.utf8 + '\0';
    espeak_Synth(text.constData(), std::size_t(text.size()), 0, POS_CHARACTER, 0, flags, nullptr, nullptr);
    currentSession = nullptr;
    return !session.stopped;
}

} // namespace platform::espeak
