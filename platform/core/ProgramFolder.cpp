/*
 * Finds where the program may keep its files: beside the executable if that folder is writable,
 * otherwise in the user's local data folder, created on demand.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>

namespace platform {

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString writableProgramFile(const QString &fileName)
{
    const QString folder = programFolder();
    if (QFileInfo(folder).isWritable())
        return QDir(folder).filePath(fileName);

    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(data);
    // Shared by all calls, so only the first file to be redirected is named on stderr.
    static bool said = false;
    if (!said) {
        said = true;
        std::fprintf(stderr, "%s is read-only; writing %s to %s\n", qPrintable(folder), qPrintable(fileName),
            qPrintable(data));
    }
    return QDir(data).filePath(fileName);
}

} // namespace platform
