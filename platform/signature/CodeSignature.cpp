#include "CodeSignature.h"

#include "SignatureTrailer.h"

#include <QFile>
#include <QStringList>
#include <WriteAll.h>
#include <climits>
#include <memory>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace platform {
namespace {

struct OpenSslFree
{
    void operator()(BIO *p) const { BIO_free(p); }
    void operator()(X509 *p) const { X509_free(p); }
    void operator()(X509_STORE *p) const { X509_STORE_free(p); }
    void operator()(EVP_PKEY *p) const { EVP_PKEY_free(p); }
    void operator()(CMS_ContentInfo *p) const { CMS_ContentInfo_free(p); }
    // The stack only: the certificates in it belong to others.
    void operator()(STACK_OF(X509) * p) const { sk_X509_free(p); }
};
template <typename T> using Owned = std::unique_ptr<T, OpenSslFree>;

// A read-only view of memory as a BIO, without a copy.
Owned<BIO> memoryBio(const void *data, qint64 length)
{
    return Owned<BIO>(BIO_new_mem_buf(data, static_cast<int>(length)));
}

Owned<BIO> memoryBio(const QByteArray &bytes)
{
    return memoryBio(bytes.constData(), bytes.size());
}

// Drains OpenSSL's error queue into one line; notFound tells whether the signer was missing.
QString takeErrors(bool *signerNotFound = nullptr)
{
    QStringList parts;
    while (const unsigned long code = ERR_get_error()) {
        if (signerNotFound && ERR_GET_LIB(code) == ERR_LIB_CMS
            && ERR_GET_REASON(code) == CMS_R_SIGNER_CERTIFICATE_NOT_FOUND)
            *signerNotFound = true;
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        parts << QString::fromLatin1(text);
    }
    return parts.join(QLatin1String("; "));
}

Owned<X509> readCertificate(const QByteArray &pem)
{
    const auto bio = memoryBio(pem);
    return Owned<X509>(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

// Extended key usage must name code signing; a key usage, where given, must allow signatures.
bool allowsCodeSigning(X509 *certificate)
{
    const uint32_t flags = X509_get_extension_flags(certificate);
    if (flags & EXFLAG_INVALID)
        return false;
    if (!(flags & EXFLAG_XKUSAGE) || !(X509_get_extended_key_usage(certificate) & XKU_CODE_SIGN))
        return false;
    return !(flags & EXFLAG_KUSAGE) || (X509_get_key_usage(certificate) & KU_DIGITAL_SIGNATURE);
}

SignatureCheck refused(SignatureStatus status, const QString &detail)
{
    return { status, detail, 0 };
}

// Trusts the pinned certificate alone, as a trust anchor even when a CA issued it. The
// purpose is checked by allowsCodeSigning, not by the S/MIME rules CMS would apply.
Owned<X509_STORE> storeTrusting(X509 *pinned)
{
    Owned<X509_STORE> store(X509_STORE_new());
    if (!store || X509_STORE_add_cert(store.get(), pinned) != 1
        || X509_STORE_set_flags(store.get(), X509_V_FLAG_PARTIAL_CHAIN) != 1
        || X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY) != 1)
        return nullptr;
    return store;
}

SignatureCheck verifyMapped(const uchar *file, qint64 size, const QByteArray &pem)
{
    SignedLayout layout;
    const QByteArrayView last(file + size - SignatureTrailer::Size, SignatureTrailer::Size);
    switch (readTrailer(last, size, &layout)) {
    case TrailerStatus::Absent:
        return refused(SignatureStatus::Unsigned, QStringLiteral("no signature"));
    case TrailerStatus::Damaged:
        return refused(SignatureStatus::Damaged, QStringLiteral("the signature trailer is damaged"));
    case TrailerStatus::Present:
        break;
    }
    if (layout.contentLength > INT_MAX)
        return refused(SignatureStatus::Unreadable, QStringLiteral("the file is larger than 2 GiB"));

    const auto pinned = readCertificate(pem);
    if (!pinned)
        return refused(
            SignatureStatus::BadCertificate, QStringLiteral("the maker's certificate is unreadable"));
    if (!allowsCodeSigning(pinned.get()))
        return refused(SignatureStatus::BadCertificate,
            QStringLiteral("the maker's certificate is not for code signing"));

    const auto signatureBio = memoryBio(file + layout.contentLength, layout.signatureLength);
    const Owned<CMS_ContentInfo> cms(d2i_CMS_bio(signatureBio.get(), nullptr));
    if (!cms || BIO_ctrl_pending(signatureBio.get()) != 0
        || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed || CMS_is_detached(cms.get()) != 1)
        return refused(SignatureStatus::Damaged, QStringLiteral("no detached CMS signature ") + takeErrors());

    const auto store = storeTrusting(pinned.get());
    const Owned<STACK_OF(X509)> candidates(sk_X509_new_null());
    if (!store || !candidates || !sk_X509_push(candidates.get(), pinned.get()))
        return refused(SignatureStatus::Unreadable, takeErrors());
    const auto content = memoryBio(file, layout.contentLength);
    // CMS_NOINTERN: the signer is looked for among our candidates only, never inside the signature.
    if (CMS_verify(
            cms.get(), candidates.get(), store.get(), content.get(), nullptr, CMS_BINARY | CMS_NOINTERN)
        != 1) {
        bool signerNotFound = false;
        const QString errors = takeErrors(&signerNotFound);
        return refused(signerNotFound ? SignatureStatus::WrongSigner : SignatureStatus::BadSignature, errors);
    }
    const Owned<STACK_OF(X509)> signers(CMS_get0_signers(cms.get()));
    if (!signers || sk_X509_num(signers.get()) != 1
        || X509_cmp(sk_X509_value(signers.get(), 0), pinned.get()) != 0)
        return refused(
            SignatureStatus::WrongSigner, QStringLiteral("not signed by the maker's certificate alone"));
    return { SignatureStatus::Valid, QString(), layout.contentLength };
}

} // namespace

SignatureCheck verifyCodeSignature(const QString &path, const QByteArray &makerCertificatePem)
{
    ERR_clear_error();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(SignatureStatus::Unreadable, file.errorString());
    const qint64 size = file.size();
    if (size < SignatureTrailer::Size)
        return refused(SignatureStatus::Unsigned, QStringLiteral("no signature"));
    const uchar *mapped = file.map(0, size);
    if (!mapped)
        return refused(SignatureStatus::Unreadable, file.errorString());
    return verifyMapped(mapped, size, makerCertificatePem);
}

bool signFile(const QString &path, const QByteArray &certificatePem, const QByteArray &keyPem, QString *error)
{
    ERR_clear_error();
    const auto fail = [error](const QString &why) {
        *error = why;
        return false;
    };
    const auto certificate = readCertificate(certificatePem);
    const auto keyBio = memoryBio(keyPem);
    const Owned<EVP_PKEY> key(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
    if (!certificate || !key)
        return fail(QStringLiteral("cannot read the certificate or the key: ") + takeErrors());
    if (X509_check_private_key(certificate.get(), key.get()) != 1)
        return fail(QStringLiteral("the key does not belong to the certificate"));
    if (!allowsCodeSigning(certificate.get()))
        return fail(
            QStringLiteral("the certificate does not allow code signing (extendedKeyUsage codeSigning)"));

    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return fail(file.errorString());
    const qint64 size = file.size();
    if (size == 0 || size > INT_MAX)
        return fail(QStringLiteral("only files from 1 byte to 2 GiB can be signed"));
    const uchar *content = file.map(0, size);
    if (!content)
        return fail(file.errorString());
    SignedLayout layout;
    if (size >= SignatureTrailer::Size
        && readTrailer(
               QByteArrayView(content + size - SignatureTrailer::Size, SignatureTrailer::Size), size, &layout)
            != TrailerStatus::Absent)
        return fail(QStringLiteral("the file is signed already"));

    const auto contentBio = memoryBio(content, size);
    const Owned<CMS_ContentInfo> cms(CMS_sign(certificate.get(), key.get(), nullptr, contentBio.get(),
        CMS_BINARY | CMS_DETACHED | CMS_NOCERTS | CMS_NOSMIMECAP));
    unsigned char *der = nullptr;
    const int length = cms ? i2d_CMS_ContentInfo(cms.get(), &der) : -1;
    if (length <= 0)
        return fail(QStringLiteral("signing failed: ") + takeErrors());
    const QByteArray signature
        = QByteArray(reinterpret_cast<const char *>(der), length) + SignatureTrailer { length }.bytes();
    OPENSSL_free(der);
    file.unmap(const_cast<uchar *>(content));
    QString failure;
    if (!file.seek(size) || !(failure = writeAll(file, signature)).isEmpty() || !file.flush()) {
        const QString why = failure.isEmpty() ? file.errorString() : failure;
        file.resize(size);
        return fail(why);
    }
    return true;
}

} // namespace platform
