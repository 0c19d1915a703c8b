#include "SignedReplacement.h"

#include <CodeSignature.h>
#include <FileReplacement.h>
#include <ReadOnlyFile.h>
#include <VersionNote.h>

namespace updater {

struct SignedReplacement::Private
{
    QString destination;
    QByteArray makerCertificate;
    platform::FileReplacement file;

    Private(const QString &destination, const QByteArray &certificate)
        : destination(destination)
        , makerCertificate(certificate)
        , file(destination)
    {
    }
};

SignedReplacement::SignedReplacement(const QString &destination, const QByteArray &makerCertificate)
    : d(std::make_unique<Private>(destination, makerCertificate))
{
}

SignedReplacement::~SignedReplacement() = default;

bool SignedReplacement::begin(QString *error)
{
    return d->file.open(error);
}

QIODevice *SignedReplacement::content() const
{
    return d->file.content();
}

bool SignedReplacement::finish(QString *error)
{
    // What was written, read through the file's own descriptor: the file checked is the file
    // that commit puts in place.
    const std::unique_ptr<platform::ReadOnlyFile> download = d->file.written();
    const platform::SignatureCheck check = platform::verifyCodeSignature(*download, d->makerCertificate);
    if (!check.valid()) {
        *error = QStringLiteral("签名未通过检查: ") + check.detail;
        return false;
    }
    // Only the signed content tells the version: a replayed older build is refused.
    const QString offered = platform::readVersionNote(*download, check.contentLength);
    const QString installed = platform::readVersionNote(d->destination);
    if (offered.isEmpty()) {
        *error = QStringLiteral("签名的程序没有版本号");
        return false;
    }
    if (platform::compareVersions(offered, installed) <= 0) {
        *error = QStringLiteral("下载的版本 %1 不比已安装的版本 %2 新").arg(offered, installed);
        return false;
    }
    return d->file.commit(error);
}

} // namespace updater
