/*
 * Turns a voice's signals into one list of events that tests can search and wait on. The
 * constructor connects a handler to each signal it records, and the handlers append to that list;
 * the query methods only read it, while the wait methods keep the event loop running until the
 * list holds what they look for.
 */
#include "SpeechRecorder.h"

#include <QTest>

using platform::SpObjectToken;
using platform::SpVoice;

namespace {
// Signals carry the stream position as a QVariant; one that cannot be converted becomes 0.
qint64 positionOf(const QVariant &v)
{
    return v.toLongLong();
}
} // namespace

SpeechRecorder::SpeechRecorder(SpVoice &voice)
{
    // Each handler holds a copy of this lambda with a pointer to the recorder, so the recorder
    // must stay alive and in place while events are delivered. The time stamp is taken on receipt.
    const auto add = [this](const QString &kind, long stream, const QVariant &pos, long a = 0, long b = 0,
                         const QString &text = {}) {
        events.append({ kind, stream, positionOf(pos), a, b, text, std::chrono::steady_clock::now() });
    };
    QObject::connect(
        &voice, &SpVoice::StartStream, [=](long s, const QVariant &p) { add("StartStream", s, p); });
    QObject::connect(&voice, &SpVoice::EndStream, [=](long s, const QVariant &p) { add("EndStream", s, p); });
    QObject::connect(&voice, &SpVoice::VoiceChange, [=](long s, const QVariant &p, const SpObjectToken &t) {
        add("VoiceChange", s, p, 0, 0, t.GetDescription());
    });
    // The id goes into position and the name into text, since a bookmark has no length.
    QObject::connect(&voice, &SpVoice::Bookmark,
        [=](long s, const QVariant &p, const QString &b, long id) { add("Bookmark", s, p, id, 0, b); });
    QObject::connect(
        &voice, &SpVoice::Word, [=](long s, const QVariant &p, long c, long l) { add("Word", s, p, c, l); });
    QObject::connect(&voice, &SpVoice::Sentence,
        [=](long s, const QVariant &p, long c, long l) { add("Sentence", s, p, c, l); });
    // The signal passes next before current, but current is stored in position and next in length.
    // Visemes are stored the same way.
    QObject::connect(
        &voice, &SpVoice::Phoneme, [=](long s, const QVariant &p, long, short next, int, short cur) {
            add("Phoneme", s, p, cur, next);
        });
    QObject::connect(&voice, &SpVoice::Viseme,
        [=](long s, const QVariant &p, long, int next, int, int cur) { add("Viseme", s, p, cur, next); });
    QObject::connect(
        &voice, &SpVoice::AudioLevel, [=](long s, const QVariant &p, long l) { add("AudioLevel", s, p, l); });
}

QList<RecordedEvent> SpeechRecorder::ofKind(const QString &kind) const
{
    QList<RecordedEvent> result;
    for (const RecordedEvent &e : events) {
        if (e.kind == kind)
            result.append(e);
    }
    return result;
}

// Pass the very string given to Speak, because the offsets index into it.
QStringList SpeechRecorder::words(const QString &text) const
{
    QStringList result;
    for (const RecordedEvent &e : ofKind("Word"))
        result.append(text.mid(e.position, e.length));
    return result;
}

bool SpeechRecorder::waitForEnd(long stream, int msTimeout)
{
    // An end that was already recorded returns true at once; one that never arrives gives false
    // after the time-out.
    return QTest::qWaitFor(
        [&] {
            for (const RecordedEvent &e : events) {
                if (e.kind == "EndStream" && e.stream == stream)
                    return true;
            }
            return false;
        },
        msTimeout);
}

// Counts from the recorder's creation, not from this call. To wait for one more event, pass the
// present number plus one.
bool SpeechRecorder::waitFor(const QString &kind, int count, int msTimeout)
{
    return QTest::qWaitFor([&] { return ofKind(kind).size() >= count; }, msTimeout);
}

// Gives a default-constructed token when no output has this id.
SpObjectToken outputNamed(const SpVoice &voice, const QString &sinkName)
{
    const platform::SpObjectTokens outputs = voice.GetAudioOutputs();
    for (long i = 0; i < outputs.Count(); ++i) {
        if (outputs.Item(i).Id() == sinkName)
            return outputs.Item(i);
    }
    return {};
}
