/*
 * Cuts a comma-separated list into download groups, three fields at a time.
 */
#include "FileList.h"

#include <QStringList>

namespace updater {

QList<DownloadGroup> readFileList(const QString &FileList)
{
    const QStringList fields = FileList.split(QLatin1Char(','));
    QList<DownloadGroup> groups;
    // Five fields give groups starting at 0 and 3; the second has no flag, and value() then yields
    // an empty string, so false.
    for (qsizetype first = 0; first + 1 < fields.size(); first += 3)
        groups.append({ fields[first], fields[first + 1], fields.value(first + 2) == QLatin1String("1") });
    return groups;
}

} // namespace updater
