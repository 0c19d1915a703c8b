/*
 * Runs the dictionary compiler as a child process and hands back its exit code and both output
 * streams, so that tests judge it from outside; readAll gives them a file's bytes to compare.
 */
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

// The dictionary compiler run as a user runs it.
struct ToolRun
{
    int status = -1;
    QString out;
    QString err;
};

inline ToolRun wvdc(const QStringList &arguments, int msTimeout = 60000)
{
    QProcess process;
    process.start(QStringLiteral(WVDC_PATH), arguments);
    if (!process.waitForFinished(msTimeout)) {
        // The second wait lets the killed process end before the QProcess is destroyed.
        process.kill();
        process.waitForFinished();
        return { -1, {}, QStringLiteral("wvdc did not end") };
    }
    return { process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
