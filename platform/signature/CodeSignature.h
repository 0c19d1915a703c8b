#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

class ReadOnlyFile;

enum class SignatureStatus {
    Valid,
    // No trailer: the file carries no signature.
    Unsigned,
    // A trailer whose length cannot be right, or a signature that is no detached CMS signature.
    Damaged,
    // The signature does not match the content, or its signer's certificate does not verify.
    BadSignature,
    // Signed, but not by the pinned certificate.
    WrongSigner,
    // The pinned certificate is unreadable or not meant for code signing.
    BadCertificate,
    // The file cannot be read.
    Unreadable,
};

struct SignatureCheck
{
    SignatureStatus status = SignatureStatus::Unreadable;
    // Why, in OpenSSL's words where it said something.
    QString detail;
    // How many leading bytes of the file the signature covers: the signed content.
    qint64 contentLength = 0;

    bool valid() const { return status == SignatureStatus::Valid; }
};

// Checks the signature appended to a file against the maker's certificate (PEM) and nothing
// else: certificates inside the signature are ignored, the signer must be that certificate,
// and the certificate must allow code signing.
// The certificate's dates are not checked: the pinned certificate is the trust itself, and a
// clock or a certificate past its end must not stop the updates that would replace it.
SignatureCheck verifyCodeSignature(const QString &path, const QByteArray &makerCertificatePem);
// The same for a file open for reading; it is read through its descriptor, never mapped, so
// the bytes checked are the bytes of that file even when its name is taken meanwhile.
SignatureCheck verifyCodeSignature(const ReadOnlyFile &file, const QByteArray &makerCertificatePem);

// Whether the certificate's dates hold now: empty when they do, else what is wrong ("expired on
// 2024-05-01", "not valid before 2031-01-01"), for the maker who signs with it.
QString certificateDateProblem(const QByteArray &certificatePem);

// Appends a detached CMS signature made with the certificate and its key (PEM), and the
// trailer. Refuses a file that is signed already. On failure the file is left as it was.
bool signFile(
    const QString &path, const QByteArray &certificatePem, const QByteArray &keyPem, QString *error);

} // namespace platform
