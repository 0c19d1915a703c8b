#include "SignedReplacement.h"

#include <CodeSignature.h>
#include <FileReplacement.h>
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
    const QString download = d->file.temporaryPath();
    const platform::SignatureCheck check = platform::verifyCodeSignature(download, d->makerCertificate);
    if (!check.valid()) {
        *error = QStringLiteral("signature refused: ") + check.detail;
        return false;
    }
    // Only the signed content tells the version: a replayed older build is refused.
    const QString offered = platform::readVersionNote(download, check.contentLength);
    const QString installed = platform::readVersionNote(d->destination);
    if (offered.isEmpty()) {
        *error = QStringLiteral("the signed build carries no version");
        return false;
    }
    if (platform::compareVersions(offered, installed) <= 0) {
        *error = QStringLiteral("the signed build %1 is not newer than the installed %2")
                     .arg(offered, installed);
        return false;
    }
    return d->file.commit(error);
}

} // namespace updater
