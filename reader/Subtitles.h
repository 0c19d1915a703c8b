#pragma once

#include <QFlags>
#include <QList>
#include <QString>

class QObject;

namespace platform {
class SpVoice;
struct PcmFormat;
} // namespace platform

namespace reader {

// The sentences of saved speech, timed against the audio written: SRT with one cue per sentence
// and LRC with one line per sentence, written beside the audio file.
class Subtitles
{
public:
    enum Format { Srt = 1, Lrc = 2, All = Srt | Lrc };
    Q_DECLARE_FLAGS(Formats, Format)

    // Takes the sentences of one stream of the voice, spoken from text into a file of format pcm,
    // for as long as context lives.
    void follow(const platform::SpVoice &voice, long stream, const QString &text,
        const platform::PcmFormat &pcm, const QObject &context);
    // A sentence whose sound starts at startMs; its text on one line.
    void addSentence(qint64 startMs, const QString &text);
    // The end of the audio: the last cue lasts until then.
    void setEnd(qint64 endMs) { m_endMs = endMs; }
    // The followed stream has ended: every sentence is in.
    bool ended() const { return m_ended; }

    QString srt() const;
    QString lrc() const;
    // Writes "name.srt" and "name.lrc" (those asked for) beside "name.ext"; returns why that
    // failed, empty when they were written.
    QString saveBeside(const QString &audioPath, Formats formats = All) const;

private:
    struct Cue
    {
        qint64 startMs;
        QString text;
    };
    QList<Cue> m_cues;
    qint64 m_endMs = 0;
    bool m_ended = false;
};

} // namespace reader

Q_DECLARE_OPERATORS_FOR_FLAGS(reader::Subtitles::Formats)
