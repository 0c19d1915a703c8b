/*
 * Moves two indexes inward over the spaces at both ends, so an empty or all-space reply compares
 * as empty and is not positive.
 */
#include "CheckReply.h"

namespace updater {

bool isPositiveReply(const QString &reply)
{
    qsizetype first = 0;
    qsizetype last = reply.size();
    while (first < last && reply[first] == QLatin1Char(' '))
        ++first;
    while (last > first && reply[last - 1] == QLatin1Char(' '))
        --last;
    return QStringView(reply).sliced(first, last - first) == QStringLiteral("已更新");
}

} // namespace updater
