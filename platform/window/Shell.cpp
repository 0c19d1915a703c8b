#include "Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {

// Starts file (a program, or a script through the given interpreter) detached, in its folder.
QString startDetached(const QString &path, const QString &interpreter = {})
{
    const QFileInfo file(path);
    QProcess process;
    if (interpreter.isEmpty()) {
        process.setProgram(file.absoluteFilePath());
    } else {
        process.setProgram(interpreter);
        process.setArguments({ file.absoluteFilePath() });
    }
    process.setWorkingDirectory(file.absolutePath());
    // The started program outlives the reader and must not read the reader's terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached())
        return {};
    return QStringLiteral("Cannot start \"%1\": %2").arg(file.absoluteFilePath(), process.errorString());
}

} // namespace

bool shellOpen(const QString &address)
{
    return QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

QString startProgram(const QString &path)
{
    return startDetached(path);
}

QString startHiddenScript(const QString &path)
{
    return startDetached(path, QStringLiteral("/bin/sh"));
}

} // namespace platform
