/*
 * Starts a Python server as a child process and steers it through a temporary folder. The
 * constructor waits until the server has printed its port, and url() builds on that port, so
 * started() has to be true before an address is used. put(), copy() and setMode() write files
 * below the folder, and requests() counts lines in a log kept there.
 */
#include "LoopbackServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

LoopbackServer::LoopbackServer(const QString &certificate, const QString &key)
    : scheme(certificate.isEmpty() ? QStringLiteral("http") : QStringLiteral("https"))
{
    QStringList arguments { QStringLiteral(LOOPBACK_SERVER), QStringLiteral("--root"), folder.path() };
    if (!certificate.isEmpty())
        arguments << QStringLiteral("--cert") << certificate << QStringLiteral("--key") << key;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("python3"), arguments);
    // The server prints its port once it listens.
    while (process.waitForReadyRead(10000) && !process.canReadLine()) { }
    // If no line came, this reads an empty array and toInt() gives 0, which started() reports as
    // false.
    port = process.readLine().trimmed().toInt();
}

LoopbackServer::~LoopbackServer()
{
    // The wait lets the process end before its QProcess goes; the folder is declared first and so
    // removed last.
    process.kill();
    process.waitForFinished();
}

QString LoopbackServer::url(const QString &path) const
{
    return QStringLiteral("%1://127.0.0.1:%2/%3").arg(scheme).arg(port).arg(path);
}

void LoopbackServer::put(const QString &path, const QByteArray &content, const QString &mode)
{
    const QString file = QDir(folder.path()).filePath(path);
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(content);
    // Also called with an empty mode, which removes the mode an earlier put() left for this path.
    setMode(path, mode);
}

void LoopbackServer::copy(const QString &path, const QString &file, const QString &mode)
{
    QFile in(file);
    put(path, in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray(), mode);
}

void LoopbackServer::setMode(const QString &path, const QString &mode)
{
    QFile modeFile(QDir(folder.path()).filePath(path + QStringLiteral(".mode")));
    if (mode.isEmpty()) {
        modeFile.remove();
        return;
    }
    if (modeFile.open(QIODevice::WriteOnly))
        modeFile.write(mode.toUtf8());
}

int LoopbackServer::requests(const QString &path) const
{
    QFile log(QDir(folder.path()).filePath(QStringLiteral("requests.log")));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    // Lines are compared whole: "a.bin" counts "/a.bin" but not "/a.bin.part".
    const QByteArray wanted = '/' + path.toUtf8();
    int count = 0;
    for (const QByteArray &line : log.readAll().split('\n'))
        count += line == wanted;
    return count;
}
