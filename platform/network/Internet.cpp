/*
 * Fetches text and downloads files through one QNetworkAccessManager and its disk cache. Each call
 * builds a Transfer on the stack and blocks in Private::run, which keeps a pointer to it so that
 * abort, called from an event handled meanwhile, can end it.
 */
#include "Internet.h"

#include "BindStatusCallback.h"
#include "Transfer.h"

#include <CodePage.h>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

namespace platform {
namespace {

QString cacheFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("speakdesk/urls"));
}

// Falls back to the ANSI code page when the reply names no charset or an unknown one, and to UTF-8
// when that page cannot decode the body either.
QString decode(const QByteArray &body, const QByteArray &charset)
{
    const CodePage named(charset.isEmpty() ? ansiCodePage() : charset);
    if (named.isValid())
        return named.decodeLossy(body).value_or(QString());
    return CodePage(ansiCodePage()).decodeLossy(body).value_or(QString::fromUtf8(body));
}

} // namespace

struct Internet::Private
{
    NetworkSettings settings;
    QNetworkAccessManager manager;
    // Owned by manager, which deletes it.
    QNetworkDiskCache *cache = nullptr;
    Transfer *running = nullptr;

    // Runs one transfer, reachable by abort while it runs.
    bool run(Transfer &transfer, const Transfer::Progress &progress)
    {
        // Events handled during a transfer may start another. The outer one is put back
        // afterwards, so abort ends the innermost and running never points to a finished Transfer.
        Transfer *outer = running;
        running = &transfer;
        const bool ok = transfer.run(progress);
        running = outer;
        return ok;
    }
};

Internet::Internet(const NetworkSettings &settings)
    : d(std::make_unique<Private>())
{
    d->settings = settings;
    d->cache = new QNetworkDiskCache(&d->manager);
    d->cache->setCacheDirectory(cacheFolder());
    d->manager.setCache(d->cache);
}

Internet::~Internet() = default;

std::optional<QString> Internet::OpenURL(const QString &url, QString *error)
{
    NetworkSettings text = d->settings;
    // The smaller limit wins: 65536 bytes with the default settings.
    text.maxBytes = std::min(text.maxBytes, text.maxTextBytes);
    Transfer transfer(d->manager, QUrl(url), text, nullptr);
    if (!d->run(transfer, {})) {
        *error = transfer.error();
        return std::nullopt;
    }
    return decode(transfer.body(), transfer.charset());
}

bool Internet::URLDownloadToFile(
    const QString &url, QIODevice &target, IBindStatusCallback *callback, QString *error)
{
    Transfer transfer(d->manager, QUrl(url), d->settings, &target);
    if (callback) {
        callback->OnStartBinding();
        callback->OnProgress(0, 0, BINDSTATUS_BEGINDOWNLOADDATA, url);
    }
    const bool ok = d->run(transfer, [&](qint64 received, qint64 total) {
        if (callback)
            callback->OnProgress(received, total, BINDSTATUS_DOWNLOADINGDATA, url);
    });
    if (ok && callback)
        callback->OnProgress(transfer.received(), transfer.total(), BINDSTATUS_ENDDOWNLOADDATA, url);
    *error = transfer.error();
    // Told on failure as well as success, whereas ENDDOWNLOADDATA is reported on success only. The
    // error is empty when ok is true.
    if (callback)
        callback->OnStopBinding(*error);
    return ok;
}

void Internet::DeleteUrlCacheEntry(const QString &url)
{
    d->cache->remove(QUrl(url));
}

void Internet::abort()
{
    if (d->running)
        d->running->fail(QStringLiteral("已取消"));
}

} // namespace platform
