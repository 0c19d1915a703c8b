#include "Transfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <WriteAll.h>
#include <algorithm>
#include <utility>

namespace platform {
namespace {

// Progress is drawn at most this often; the screen shows no more anyway.
constexpr qint64 ReportEveryMs = 10;
constexpr qint64 ChunkBytes = 1 << 20;
constexpr qint64 ReadAheadBytes = 4 * ChunkBytes;

QString seconds(std::chrono::milliseconds duration)
{
    return QString::number(duration.count() / 1000.0);
}

// A failed request said for the user; the rarer errors keep Qt's words behind a Chinese headline.
QString describeNetworkError(QNetworkReply::NetworkError error, const QString &qtWords)
{
    using E = QNetworkReply;
    static const std::pair<QNetworkReply::NetworkError, const char *> Described[] = {
        { E::ConnectionRefusedError, "服务器拒绝了连接" },
        { E::RemoteHostClosedError, "服务器提前关闭了连接" },
        { E::HostNotFoundError, "找不到服务器" },
        { E::TimeoutError, "连接超时" },
        { E::OperationCanceledError, "连接已中断" },
        { E::SslHandshakeFailedError, "无法建立安全连接（证书不被信任）" },
        { E::NetworkSessionFailedError, "网络不可用" },
        { E::TemporaryNetworkFailureError, "网络暂时不可用" },
        { E::ProxyConnectionRefusedError, "代理服务器拒绝了连接" },
        { E::ProxyNotFoundError, "找不到代理服务器" },
        { E::TooManyRedirectsError, "服务器转向的次数太多" },
        { E::InsecureRedirectError, "服务器转向了不安全的地址" },
        { E::ProtocolUnknownError, "不支持这种地址" },
    };
    for (const auto &[code, text] : Described)
        if (code == error)
            return QString::fromUtf8(text);
    return QStringLiteral("网络错误: ") + qtWords;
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
    // Qt reads ahead without bound unless told: a body past the cap would sit in its buffer
    // before takeData could refuse it.
    reply->setReadBufferSize(std::min(settings.maxBytes + 1, ReadAheadBytes));
    connect(reply.get(), &QNetworkReply::readyRead, this, &Transfer::takeData);
    connect(reply.get(), &QNetworkReply::metaDataChanged, this, [this] {
        const qint64 length = contentLength(*reply);
        if (isSuccess(status()) && length > this->settings.maxBytes)
            fail(QStringLiteral("服务器要发送 %1 字节，超过了 %2 字节的上限")
                     .arg(length)
                     .arg(this->settings.maxBytes));
        else if (isSuccess(status()))
            totalBytes = length;
    });
    connect(reply.get(), &QNetworkReply::finished, this, &Transfer::finish);

    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this,
        [this] { fail(QStringLiteral("%1 秒内没有收到完整的回答").arg(seconds(this->settings.deadline))); });
    deadline.start(settings.deadline);
    stall.setSingleShot(true);
    connect(&stall, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("服务器 %1 秒没有发送数据").arg(seconds(this->settings.stallTimeout)));
    });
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
        // User input too: the window's close must be able to end a transfer at any time.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
            fail(QStringLiteral("服务器发送的数据超过了 %1 字节的上限").arg(settings.maxBytes));
            return;
        }
        if (!sink) {
            kept.append(chunk.constData(), count);
        } else if (const QString failure = writeAll(*sink, QByteArrayView(chunk.constData(), count));
                   !failure.isEmpty()) {
            fail(QStringLiteral("无法写入下载的文件: ") + failure);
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
        // An error status says more than the error Qt makes of it.
        const int code = status();
        const bool answered = code != 0;
        const QNetworkReply::NetworkError error = reply->error();
        // Whether Qt calls a body cut short an error depends on when the close arrives; the user
        // is told the same either way.
        const bool cutShort = isSuccess(code) && totalBytes > 0 && receivedBytes < totalBytes
            && (error == QNetworkReply::NoError || error == QNetworkReply::RemoteHostClosedError);
        if (cutShort)
            failure = QStringLiteral("服务器提前关闭了连接: 只发送了 %2 字节中的 %1 字节")
                          .arg(receivedBytes)
                          .arg(totalBytes);
        else if (error != QNetworkReply::NoError && (!answered || isSuccess(code)))
            failure = describeNetworkError(error, reply->errorString());
        else if (!isSuccess(code))
            failure = QStringLiteral("服务器回答 HTTP 状态 %1").arg(code);
        else if (totalBytes > 0 && receivedBytes != totalBytes)
            failure = QStringLiteral("服务器只发送了 %2 字节中的 %1 字节").arg(receivedBytes).arg(totalBytes);
    }
    done = true;
}

} // namespace platform
