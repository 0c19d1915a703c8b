/*
 * Runs a program while the caller waits; a failed start, a timeout, a crash and a non-zero exit
 * code all give the same empty result.
 */
#include "RunProgram.h"

#include <QProcess>

QString runProgram(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    // After a timeout the program still runs; the QProcess destructor kills it.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
