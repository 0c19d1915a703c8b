#pragma once

#include <QList>
#include <QString>

// One subtitle: a sentence and when it is shown, in milliseconds (end -1 for LRC, which has none).
struct SubtitleCue
{
    qint64 start = 0;
    qint64 end = -1;
    QString text;
};

// Strict readers of the two files saved beside speech: anything that does not parse makes the
// result empty. SRT: numbered cues from 1, "HH:MM:SS,mmm --> HH:MM:SS,mmm", one text line, a
// blank line. LRC: "[mm:ss.xx]text" lines.
QList<SubtitleCue> readSrt(const QString &path);
QList<SubtitleCue> readLrc(const QString &path);
