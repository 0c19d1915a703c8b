#pragma once

#include <QList>
#include <QString>

namespace updater {

// One download of a list: where from, where to, and whether the source's cached copy is
// removed first.
struct DownloadGroup
{
    QString source;
    QString destination;
    bool purgeCache = false;
};

// Reads a download list: fields separated by commas, taken exactly as written, in groups of
// source, destination and cache flag. n fields make ⌊(n + 1) / 3⌋ groups: the last group may
// lack its flag, and a single field after the last full group is ignored. Only a flag of
// exactly "1" purges the cache.
QList<DownloadGroup> readFileList(const QString &FileList);

} // namespace updater
