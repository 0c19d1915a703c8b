#include "Transfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <WriteAll.h>

namespace platform {
namespace {

// Progress is drawn at most this often; the screen shows no more anyway.
constexpr qint64 ReportEveryMs = 10;
constexpr qint64 ChunkBytes = 1 << 20;

QString seconds(std::chrono::milliseconds duration)
{
    return QString::number(duration.count() / 1000.0);
}

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

// Qt joins the values of a header met again with ", ", and after a redirect it sometimes keeps the
// hop's own Content-Length before the final response's ("5, 1000"): the last value is the reply's.
qint64 contentLength(const QNetworkReply &reply)
{
    const QByteArray value = reply.rawHeader("Content-Length");
    return value.mid(value.lastIndexOf(',') + 1).trimmed().toLongLong();
}

} // namespace

Transfer::Transfer(
    QNetworkAccessManager &manager, const QUrl &url, const NetworkSettings &settings, QIODevice *sink)
    : settings(settings)
    , sink(sink)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(settings.maxRedirects);
    reply.reset(manager.get(request));
    connect(reply.get(), &QNetworkReply::readyRead, this, &Transfer::takeData);
    connect(reply.get(), &QNetworkReply::metaDataChanged, this, [this] {
        const qint64 length = contentLength(*reply);
        if (isSuccess(status()) && length > this->settings.maxBytes)
            fail(QStringLiteral("the body of %1 bytes is larger than the limit of %2")
                     .arg(length)
                     .arg(this->settings.maxBytes));
        else if (isSuccess(status()))
            totalBytes = length;
    });
    connect(reply.get(), &QNetworkReply::finished, this, &Transfer::finish);

    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("no complete reply within %1 s").arg(seconds(this->settings.deadline)));
    });
    deadline.start(settings.deadline);
    stall.setSingleShot(true);
    connect(&stall, &QTimer::timeout, this,
        [this] { fail(QStringLiteral("no data for %1 s").arg(seconds(this->settings.stallTimeout))); });
    stall.start(settings.stallTimeout);
    // Its time-out only ends the wait for events in run.
    reportDue.setSingleShot(true);
    connect(&reportDue, &QTimer::timeout, this, [] {});
}

Transfer::~Transfer()
{
    if (reply && !done) {
        reply->disconnect(this);
        reply->abort();
    }
}

bool Transfer::run(const Progress &progress)
{
    QElapsedTimer sinceReport;
    sinceReport.start();
    qint64 reported = -1;
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
        if (!progress || done || receivedBytes == reported)
            continue;
        const qint64 wait = ReportEveryMs - sinceReport.elapsed();
        if (wait > 0) {
            // Bytes that came too soon are reported when the wait is over, even if no more come.
            if (!reportDue.isActive())
                reportDue.start(static_cast<int>(wait));
            continue;
        }
        reported = receivedBytes;
        progress(receivedBytes, totalBytes);
        sinceReport.restart();
    }
    return failure.isEmpty();
}

void Transfer::fail(const QString &why)
{
    if (failure.isEmpty())
        failure = why;
    if (!done)
        reply->abort();
}

QByteArray Transfer::charset() const
{
    static const QRegularExpression parameter(
        QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"), QRegularExpression::CaseInsensitiveOption);
    const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    return parameter.match(type).captured(1).toLatin1();
}

int Transfer::status() const
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

void Transfer::takeData()
{
    // Bodies of error pages are never taken for content.
    if (!isSuccess(status()) || !failure.isEmpty())
        return;
    stall.start(settings.stallTimeout);
    chunk.resize(ChunkBytes);
    while (reply->bytesAvailable() > 0) {
        const qint64 count = reply->read(chunk.data(), std::min(reply->bytesAvailable(), ChunkBytes));
        if (count <= 0)
            break;
        receivedBytes += count;
        if (receivedBytes > settings.maxBytes) {
            fail(QStringLiteral("the body is larger than the limit of %1 bytes").arg(settings.maxBytes));
            return;
        }
        if (!sink) {
            kept.append(chunk.constData(), count);
        } else if (const QString failure = writeAll(*sink, QByteArrayView(chunk.constData(), count));
                   !failure.isEmpty()) {
            fail(QStringLiteral("cannot write the download: ") + failure);
            return;
        }
    }
}

void Transfer::finish()
{
    if (failure.isEmpty())
        takeData();
    deadline.stop();
    stall.stop();
    reportDue.stop();
    if (failure.isEmpty()) {
        // A redirect on the way may have announced a length of its own; the reply that ended counts.
        if (isSuccess(status()))
            totalBytes = contentLength(*reply);
        const int code = status();
        if (reply->error() != QNetworkReply::NoError)
            failure = reply->errorString();
        else if (!isSuccess(code))
            failure = QStringLiteral("HTTP status %1").arg(code);
        else if (totalBytes > 0 && receivedBytes != totalBytes)
            failure
                = QStringLiteral("the body ended after %1 of %2 bytes").arg(receivedBytes).arg(totalBytes);
    }
    done = true;
}

} // namespace platform
