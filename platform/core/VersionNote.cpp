/*
 * Finds a version embedded in a file's bytes and compares dotted versions. The path overload opens
 * the file and hands it to the other, which scans it window by window through readAt() and gives
 * an empty string as soon as a read fails.
 */
#include "VersionNote.h"

#include "ReadOnlyFile.h"

#include <QStringList>
#include <algorithm>

namespace platform {
namespace {

constexpr QByteArrayView Prefix(SPEAKDESK_VERSION_NOTE_PREFIX);
constexpr qsizetype LongestVersion = 32;

bool isVersion(QByteArrayView text)
{
    if (text.isEmpty() || text.front() == '.' || text.back() == '.' || text.contains(".."))
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

} // namespace

QString readVersionNote(const QString &path, qint64 length)
{
    return readVersionNote(ReadOnlyFile(path), length);
}

QString readVersionNote(const ReadOnlyFile &file, qint64 length)
{
    // A size of -1 (not open or not a regular file) stays -1 here, so the loop never runs and the
    // result is empty.
    const qint64 size = length < 0 ? file.size() : std::min<qint64>(length, file.size());
    // Read in windows that overlap by a whole note, so a note across a window's end is found.
    constexpr qint64 Window = 1 << 20;
    constexpr qint64 Overlap = Prefix.size() + LongestVersion + 1;
    QByteArray buffer;
    for (qint64 start = 0; start < size; start += Window) {
        const qint64 count = std::min(Window + Overlap, size - start);
        buffer.resize(qsizetype(count));
        if (!file.readAt(start, buffer.data(), count))
            return {};
        const QByteArrayView bytes(buffer);
        // A prefix starting in the overlap is left to the next window, which begins there; the
        // last window is searched to its end.
        const qsizetype lastStart = start + Window < size ? qsizetype(Window) : bytes.size();
        // The first prefix followed by a well-formed version and its NUL is the note.
        for (qsizetype at = bytes.indexOf(Prefix); at >= 0 && at < lastStart;
             at = bytes.indexOf(Prefix, at + 1)) {
            const QByteArrayView rest = bytes.sliced(at + Prefix.size());
            // The NUL may stand at index 32 at the latest, after the longest version. An end of 0
            // is an empty version, -1 a missing NUL; both send the search on to the next prefix.
            const qsizetype end = rest.first(std::min(rest.size(), LongestVersion + 1)).indexOf('\0');
            if (end > 0 && isVersion(rest.first(end)))
                return QString::fromLatin1(rest.first(end));
        }
    }
    return {};
}

int compareVersions(const QString &a, const QString &b)
{
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        // value() gives an empty string past the end, which converts to 0, so "2.1" against
        // "2.1.0" compares 0 with 0.
        const qulonglong l = left.value(i).toULongLong();
        const qulonglong r = right.value(i).toULongLong();
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

} // namespace platform
