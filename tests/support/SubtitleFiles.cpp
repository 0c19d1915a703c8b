/*
 * Reads SRT by matching one cue after another and LRC line by line. Both return an empty list at
 * the first part that does not match, and a file that cannot be opened looks the same as an empty
 * one.
 */
#include "SubtitleFiles.h"

#include <QFile>
#include <QRegularExpression>

namespace {
QString readUtf8(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

QList<SubtitleCue> readSrt(const QString &path)
{
    // \G ties a match to the offset it starts from, so stray text between cues ends the loop
    // instead of being skipped.
    static const QRegularExpression cue(QStringLiteral(
        R"(\G(\d+)\n(\d\d):(\d\d):(\d\d),(\d\d\d) --> (\d\d):(\d\d):(\d\d),(\d\d\d)\n([^\n]+)\n\n)"));
    const QString text = readUtf8(path);
    QList<SubtitleCue> cues;
    qsizetype at = 0;
    for (auto match = cue.match(text); match.hasMatch(); match = cue.match(text, at)) {
        if (match.captured(1).toInt() != cues.size() + 1)
            return {};
        // first is the group of the hours: 00:01:02,345 gives ((0 * 60 + 1) * 60 + 2) * 1000 + 345
        // = 62345.
        const auto time = [&](int first) {
            return ((match.captured(first).toLongLong() * 60 + match.captured(first + 1).toLongLong()) * 60
                       + match.captured(first + 2).toLongLong())
                * 1000
                + match.captured(first + 3).toLongLong();
        };
        cues.append({ time(2), time(6), match.captured(10) });
        at = match.capturedEnd();
    }
    // Text left after the last match means a malformed cue, which discards the good ones too.
    return at == text.size() ? cues : QList<SubtitleCue> {};
}

QList<SubtitleCue> readLrc(const QString &path)
{
    static const QRegularExpression line(QStringLiteral(R"(^\[(\d+):(\d\d)\.(\d\d)\](.+)$)"));
    QList<SubtitleCue> cues;
    for (const QString &text : readUtf8(path).split(u'\n', Qt::SkipEmptyParts)) {
        const auto match = line.match(text);
        if (!match.hasMatch())
            return {};
        // Hundredths become milliseconds: [01:02.34] gives 62 * 1000 + 34 * 10 = 62340.
        cues.append({ (match.captured(1).toLongLong() * 60 + match.captured(2).toLongLong()) * 1000
                + match.captured(3).toLongLong() * 10,
            -1, match.captured(4) });
    }
    return cues;
}
