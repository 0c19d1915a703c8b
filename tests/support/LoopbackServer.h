#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The loopback HTTP server of loopback_server.py, started for one test and serving a folder
// of its own. Stopped when the object goes.
class LoopbackServer
{
public:
    // With a certificate and key (PEM files) it speaks HTTPS.
    explicit LoopbackServer(const QString &certificate = {}, const QString &key = {});
    ~LoopbackServer();

    bool started() const { return port > 0; }
    QString root() const { return folder.path(); }
    QString url(const QString &path) const;

    // Serves content at path; a mode changes the answer (see loopback_server.py).
    void put(const QString &path, const QByteArray &content, const QString &mode = {});
    void copy(const QString &path, const QString &file, const QString &mode = {});
    void setMode(const QString &path, const QString &mode);
    // How many times path was asked for.
    int requests(const QString &path) const;

private:
    QTemporaryDir folder;
    QProcess process;
    int port = 0;
    QString scheme;
};
