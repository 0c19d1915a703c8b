#include "ReaderInstance.h"

#include "ReaderSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace reader {

namespace {
constexpr int AnswerMs = 3000;
// A path handed over is one line; anything longer is not ours.
constexpr qint64 LongestMessage = 64 * 1024;

// The socket of the reader that uses this settings file, in the user's runtime folder.
QString socketName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray key = QCryptographicHash::hash(readerSettingsPath().toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return folder + QStringLiteral("/speakdesk-read-") + QString::fromLatin1(key);
}
} // namespace

bool ReaderInstance::handOver(const QString &file)
{
    QLocalSocket socket;
    socket.connectToServer(socketName());
    if (!socket.waitForConnected(AnswerMs))
        return false;
    socket.write(QFileInfo(file).absoluteFilePath().toUtf8() + '\n');
    if (!socket.waitForBytesWritten(AnswerMs))
        return false;
    // The reader answers once it has taken the file.
    return socket.waitForReadyRead(AnswerMs) && socket.readAll().startsWith("ok");
}

ReaderInstance::ReaderInstance(std::function<void(const QString &)> open)
    : m_open(std::move(open))
    , m_server(std::make_unique<QLocalServer>())
{
    // Only the user may hand files over.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = socketName();
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(AnswerMs))
        return; // another reader listens
    QLocalServer::removeServer(name); // left by a reader that ended without closing it
    if (!m_server->listen(name))
        return;
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *client = m_server->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (client->bytesAvailable() > LongestMessage) {
                    client->abort();
                    return;
                }
                if (!client->canReadLine())
                    return;
                const QString file = QString::fromUtf8(client->readLine()).chopped(1);
                client->write("ok\n");
                client->flush();
                if (!file.isEmpty())
                    m_open(file);
            });
        }
    });
}

ReaderInstance::~ReaderInstance() = default;

} // namespace reader
