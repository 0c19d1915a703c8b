#pragma once

#include "SpVoice.h"

#include <QList>
#include <QString>
#include <chrono>

// Records every event a voice raises, in the order the voice's thread receives them.
struct RecordedEvent
{
    QString kind;
    long stream = 0;
    qint64 streamPosition = 0;
    long position = 0; // character position, bookmark id, audio level, current phoneme/viseme
    long length = 0; // length, next phoneme/viseme
    QString text; // bookmark name, voice description
    std::chrono::steady_clock::time_point at;
};

class SpeechRecorder
{
public:
    explicit SpeechRecorder(platform::SpVoice &voice);

    QList<RecordedEvent> events;

    QList<RecordedEvent> ofKind(const QString &kind) const;
    // The words as (offset, length) cut out of text.
    QStringList words(const QString &text) const;
    // Processes events until the stream has ended or the time is up.
    bool waitForEnd(long stream, int msTimeout = 15000);
    bool waitFor(const QString &kind, int count = 1, int msTimeout = 15000);
};

// The output of a sink of the server by its name, as the voice lists it.
platform::SpObjectToken outputNamed(const platform::SpVoice &voice, const QString &sinkName);
