/*
 * Finds the VmRSS line in Linux's /proc/self/status; -1 means the file or the line was missing.
 */
#include "ResidentMemory.h"

#include <QFile>

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        // "VmRSS: 20480 kB" gives 20480 / 1024 = 20.0.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).simplified().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}
