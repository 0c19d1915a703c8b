/*
 * Gathers timed sentences from a voice's events and turns them into SRT and LRC text. follow
 * connects to the voice: sentence events append cues, while sentence, word and end events set the
 * end time that closes the last cue. srt and lrc only read the cues, and saveBeside writes their
 * output. Saving before ended() is true can lose the last sentences.
 */
#include "Subtitles.h"

#include <QDir>
#include <QFileInfo>
#include <SpVoice.h>
#include <WriteAll.h>

namespace reader {

namespace {
QString srtTime(qint64 ms)
{
    // 3,723,004 ms becomes 01:02:03,004.
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// Minutes go past 99 rather than wrap: players read them as a number.
QString lrcTime(qint64 ms)
{
    // Rounds down to hundredths: 6,123,456 ms is 612,345 centiseconds, shown as [102:03.45].
    const qint64 centiseconds = ms / 10;
    return QStringLiteral("[%1:%2.%3]")
        .arg(centiseconds / 6000, 2, 10, QLatin1Char('0'))
        .arg(centiseconds / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(centiseconds % 100, 2, 10, QLatin1Char('0'));
}

QString writeFile(const QString &path, const QString &text)
{
    if (const QString failure = platform::saveFileContents(path, text.toUtf8()); !failure.isEmpty())
        return QStringLiteral("Cannot write the subtitles \"%1\": %2").arg(path, failure);
    return {};
}
} // namespace

void Subtitles::follow(const platform::SpVoice &voice, long stream, const QString &text,
    const platform::PcmFormat &pcm, const QObject &context)
{
    using platform::SpVoice;
    // Stream positions are bytes of the file's audio, so the times follow the sound itself.
    const auto milliseconds
        = [bytesPerSecond = qint64(pcm.sampleRate) * pcm.bytesPerFrame()](
              const QVariant &position) { return position.toLongLong() * 1000 / bytesPerSecond; };
    // The lambda holds its own copy of text, which at and length index. At 22,050 frames a second
    // of 2 bytes each, position 66,150 is 1,500 ms.
    QObject::connect(&voice, &SpVoice::Sentence, &context,
        [=, this](long number, const QVariant &position, long at, long length) {
            if (number != stream)
                return;
            addSentence(milliseconds(position), text.mid(at, length));
            setEnd(milliseconds(position));
        });
    // Words move the end on between sentences, so a speech cut short still has an end for its last
    // cue.
    QObject::connect(&voice, &SpVoice::Word, &context, [=, this](long number, const QVariant &position) {
        if (number == stream)
            setEnd(milliseconds(position));
    });
    QObject::connect(&voice, &SpVoice::EndStream, &context, [=, this](long number, const QVariant &position) {
        if (number != stream)
            return;
        setEnd(milliseconds(position));
        m_ended = true;
    });
}

void Subtitles::addSentence(qint64 startMs, const QString &text)
{
    // Line breaks become spaces, as an empty line inside an SRT cue would end it early.
    const QString line = text.simplified();
    if (!line.isEmpty())
        m_cues.append({ startMs, line });
}

QString Subtitles::srt() const
{
    QString out;
    for (qsizetype i = 0; i < m_cues.size(); ++i) {
        const qint64 next = i + 1 < m_cues.size() ? m_cues[i + 1].startMs : m_endMs;
        // Keeps a cue from ending before it starts, as when setEnd was never called and m_endMs is
        // still 0.
        const qint64 end = std::max(next, m_cues[i].startMs);
        // The last three values go in with one arg call, so a "%2" inside a sentence is not taken
        // for a placeholder.
        out += QStringLiteral("%1\n%2 --> %3\n%4\n\n")
                   .arg(i + 1)
                   .arg(srtTime(m_cues[i].startMs), srtTime(end), m_cues[i].text);
    }
    return out;
}

QString Subtitles::lrc() const
{
    QString out;
    for (const Cue &cue : m_cues)
        out += lrcTime(cue.startMs) + cue.text + QLatin1Char('\n');
    return out;
}

QString Subtitles::saveBeside(const QString &audioPath, Formats formats) const
{
    const QFileInfo audio(audioPath);
    // Only the last suffix goes: "talk.part1.mp3" gives "talk.part1.srt".
    const QString base
        = audio.suffix().isEmpty() ? audioPath : audio.dir().filePath(audio.completeBaseName());
    QString error;
    if (formats & Srt)
        error = writeFile(base + QStringLiteral(".srt"), srt());
    // A failed SRT skips the LRC, so the first error is the one returned.
    if (error.isEmpty() && (formats & Lrc))
        error = writeFile(base + QStringLiteral(".lrc"), lrc());
    return error;
}

} // namespace reader
