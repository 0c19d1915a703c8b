#include "VersionNote.h"

#include <QFile>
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = length < 0 ? file.size() : std::min(length, file.size());
    const uchar *mapped = size > 0 ? file.map(0, size) : nullptr;
    if (!mapped)
        return {};
    const QByteArrayView bytes(mapped, size);
    // The first prefix followed by a well-formed version and its NUL is the note.
    for (qsizetype at = bytes.indexOf(Prefix); at >= 0; at = bytes.indexOf(Prefix, at + 1)) {
        const QByteArrayView rest = bytes.sliced(at + Prefix.size());
        const qsizetype end = rest.first(std::min(rest.size(), LongestVersion + 1)).indexOf('\0');
        if (end > 0 && isVersion(rest.first(end)))
            return QString::fromLatin1(rest.first(end));
    }
    return {};
}

int compareVersions(const QString &a, const QString &b)
{
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const qulonglong l = left.value(i).toULongLong();
        const qulonglong r = right.value(i).toULongLong();
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

} // namespace platform
