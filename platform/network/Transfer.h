#pragma once

#include "NetworkSettings.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

namespace platform {

// One GET run to its end on the calling thread, within the settings' limits. The body goes to
// a sink, or is kept when there is none.
class Transfer : public QObject
{
public:
    using Progress = std::function<void(qint64 received, qint64 total)>;

    Transfer(
        QNetworkAccessManager &manager, const QUrl &url, const NetworkSettings &settings, QIODevice *sink);
    ~Transfer() override;

    // Processes events until the reply ends, calling progress between
    // batches of events, at most every few milliseconds. True when the whole body arrived.
    bool run(const Progress &progress);
    // Ends the transfer as failed, with this reason unless it failed already.
    void fail(const QString &why);

    QString error() const { return failure; }
    const QByteArray &body() const { return kept; }
    QByteArray charset() const;
    qint64 received() const { return receivedBytes; }
    qint64 total() const { return totalBytes; }

private:
    void takeData();
    void finish();
    int status() const;

    const NetworkSettings settings;
    QIODevice *sink;
    std::unique_ptr<QNetworkReply> reply;
    QTimer deadline;
    QTimer stall;
    QTimer reportDue;
    QByteArray kept;
    // Reused for every batch of bytes.
    QByteArray chunk;
    QString failure;
    qint64 receivedBytes = 0;
    qint64 totalBytes = 0;
    bool done = false;
};

} // namespace platform
