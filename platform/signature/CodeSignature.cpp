/*
 * Signs a file by appending a detached CMS signature and a trailer, and checks such a file against
 * one pinned certificate. The layout is content, DER signature, trailer: signFile writes the last
 * two, and verifyFile starts from the trailer at the end to find where the others lie. The content
 * is then digested straight from the file through a custom BIO, and the signer must be the pinned
 * certificate itself. OpenSSL reports failures through a per-thread error queue, so the public
 * entry points that sign or verify empty it first.
 */
#include "CodeSignature.h"

#include "SignatureTrailer.h"

#include <QFile>
#include <ReadOnlyFile.h>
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
    // The BIO only points at data, which must outlive it. The length has to fit an int, which is
    // why signFile limits the file size.
    return Owned<BIO>(BIO_new_mem_buf(data, static_cast<int>(length)));
}

Owned<BIO> memoryBio(const QByteArray &bytes)
{
    return memoryBio(bytes.constData(), bytes.size());
}

// Why CMS_verify refused, from OpenSSL's error queue (which it empties), said for the user.
SignatureStatus takeVerifyFailure(QString *why)
{
    // A bad signature is the answer unless the queue says something more exact. The whole queue is
    // read, as the CMS entry may stand among those of other OpenSSL libraries. A certificate that
    // fails verification changes only the sentence, not the status.
    SignatureStatus status = SignatureStatus::BadSignature;
    *why = QStringLiteral("签名与文件内容不符");
    while (const unsigned long code = ERR_get_error()) {
        if (ERR_GET_LIB(code) != ERR_LIB_CMS)
            continue;
        if (ERR_GET_REASON(code) == CMS_R_SIGNER_CERTIFICATE_NOT_FOUND) {
            status = SignatureStatus::WrongSigner;
            *why = QStringLiteral("文件不是用发行者的证书签名的");
        } else if (ERR_GET_REASON(code) == CMS_R_CERTIFICATE_VERIFY_ERROR) {
            *why = QStringLiteral("签名者的证书未通过验证");
        }
    }
    return status;
}

// OpenSSL's error queue as one line, for the maker's tool.
QString takeErrors()
{
    QString line;
    while (const unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        line += (line.isEmpty() ? QString() : QStringLiteral("; ")) + QString::fromLatin1(text);
    }
    return line;
}

// Null when the PEM cannot be read; the reason stays in the error queue, where signFile collects
// it.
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
    // The flag must be tested first: for a certificate without the extension OpenSSL returns all
    // bits set, which would look like permission to sign code.
    if (!(flags & EXFLAG_XKUSAGE) || !(X509_get_extended_key_usage(certificate) & XKU_CODE_SIGN))
        return false;
    return !(flags & EXFLAG_KUSAGE) || (X509_get_key_usage(certificate) & KU_DIGITAL_SIGNATURE);
}

// The last field, the content length, is 0 for every refusal; only a valid signature gives the
// real one.
SignatureCheck refused(SignatureStatus status, const QString &detail)
{
    return { status, detail, 0 };
}

// Trusts the pinned certificate alone, as a trust anchor even when a CA issued it, whatever
// its dates say. The purpose is checked by allowsCodeSigning, not by the S/MIME rules CMS
// would apply.
Owned<X509_STORE> storeTrusting(X509 *pinned)
{
    Owned<X509_STORE> store(X509_STORE_new());
    // The store takes its own reference to the certificate, so pinned still belongs to the caller.
    if (!store || X509_STORE_add_cert(store.get(), pinned) != 1
        || X509_STORE_set_flags(store.get(), X509_V_FLAG_PARTIAL_CHAIN | X509_V_FLAG_NO_CHECK_TIME) != 1
        || X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY) != 1)
        return nullptr;
    return store;
}

// A BIO that reads bytes [0, length) of a file through its descriptor, for CMS_verify to
// digest the content without holding it in memory.
struct FileRange
{
    const ReadOnlyFile *file;
    qint64 length;
    qint64 offset = 0;
    bool failed = false;
};

// Clamps each read to what is left of the range, so the signature and trailer behind the content
// are never digested. With a length of 100000 and an offset of 98304, a request for 4096 bytes
// gets 1696, and the next one gets the end.
int readRange(BIO *bio, char *buffer, size_t wanted, size_t *got)
{
    auto *range = static_cast<FileRange *>(BIO_get_data(bio));
    const qint64 count = std::min<qint64>(qint64(wanted), range->length - range->offset);
    *got = 0;
    if (count <= 0)
        return 0;
    if (!range->file->readAt(range->offset, buffer, count)) {
        // The end of the range and a failed read both return 0; this flag lets verifyFile tell
        // them apart when CMS_verify refuses.
        range->failed = true;
        return 0;
    }
    range->offset += count;
    *got = size_t(count);
    return 1;
}

long controlRange(BIO *bio, int command, long, void *)
{
    const auto *range = static_cast<const FileRange *>(BIO_get_data(bio));
    switch (command) {
    case BIO_CTRL_EOF:
        return range->offset >= range->length;
    case BIO_CTRL_FLUSH:
        return 1;
    default:
        return 0;
    }
}

Owned<BIO> rangeBio(FileRange *range)
{
    // Made once and kept for the life of the process, as each new method would use up another BIO
    // type index.
    static BIO_METHOD *const method = [] {
        BIO_METHOD *made = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "file range");
        BIO_meth_set_read_ex(made, readRange);
        BIO_meth_set_ctrl(made, controlRange);
        return made;
    }();
    Owned<BIO> bio(BIO_new(method));
    if (bio) {
        // The BIO borrows range and does not free it, so the range must outlive the BIO. OpenSSL
        // refuses to read from a BIO until its init flag is set.
        BIO_set_data(bio.get(), range);
        BIO_set_init(bio.get(), 1);
    }
    return bio;
}

SignatureCheck verifyFile(const ReadOnlyFile &file, const QByteArray &pem)
{
    const qint64 size = file.size();
    if (size < 0)
        return refused(SignatureStatus::Unreadable, QStringLiteral("无法读取下载的文件"));
    QByteArray last(SignatureTrailer::Size, Qt::Uninitialized);
    // A file too short to hold a trailer counts as unsigned, not damaged.
    if (size < SignatureTrailer::Size)
        return refused(SignatureStatus::Unsigned, QStringLiteral("文件没有签名"));
    if (!file.readAt(size - SignatureTrailer::Size, last.data(), last.size()))
        return refused(SignatureStatus::Unreadable, QStringLiteral("无法读取下载的文件"));
    SignedLayout layout;
    switch (readTrailer(last, size, &layout)) {
    case TrailerStatus::Absent:
        return refused(SignatureStatus::Unsigned, QStringLiteral("文件没有签名"));
    case TrailerStatus::Damaged:
        return refused(SignatureStatus::Damaged, QStringLiteral("文件的签名已损坏"));
    case TrailerStatus::Present:
        break;
    }

    // The certificate is read after the trailer, so an unsigned file is reported as unsigned even
    // when the certificate is unusable.
    const auto pinned = readCertificate(pem);
    if (!pinned)
        return refused(SignatureStatus::BadCertificate, QStringLiteral("无法读取发行者的证书"));
    if (!allowsCodeSigning(pinned.get()))
        return refused(SignatureStatus::BadCertificate, QStringLiteral("发行者的证书不能用于代码签名"));

    QByteArray signature(qsizetype(layout.signatureLength), Qt::Uninitialized);
    if (!file.readAt(layout.contentLength, signature.data(), signature.size()))
        return refused(SignatureStatus::Unreadable, QStringLiteral("无法读取下载的文件"));
    const auto signatureBio = memoryBio(signature);
    const Owned<CMS_ContentInfo> cms(d2i_CMS_bio(signatureBio.get(), nullptr));
    // The DER must fill the stated signature exactly: if 900 bytes are stated and the structure
    // ends after 880, the 20 left over make it damaged. It must also be signed data without
    // content of its own, as the content is taken from the file.
    if (!cms || BIO_ctrl_pending(signatureBio.get()) != 0
        || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed || CMS_is_detached(cms.get()) != 1) {
        ERR_clear_error();
        return refused(SignatureStatus::Damaged, QStringLiteral("文件的签名已损坏"));
    }

    const auto store = storeTrusting(pinned.get());
    // Pushing adds no reference, so the stack borrows pinned and its deleter frees the stack
    // alone.
    const Owned<STACK_OF(X509)> candidates(sk_X509_new_null());
    FileRange range { &file, layout.contentLength };
    const auto content = rangeBio(&range);
    if (!store || !candidates || !content || !sk_X509_push(candidates.get(), pinned.get())) {
        ERR_clear_error();
        return refused(SignatureStatus::Unreadable, QStringLiteral("内存不足，无法检查签名"));
    }
    // CMS_NOINTERN: the signer is looked for among our candidates only, never inside the signature.
    if (CMS_verify(
            cms.get(), candidates.get(), store.get(), content.get(), nullptr, CMS_BINARY | CMS_NOINTERN)
        != 1) {
        QString why;
        const SignatureStatus status = takeVerifyFailure(&why);
        // A read that failed half-way is no bad signature.
        if (range.failed)
            return refused(SignatureStatus::Unreadable, QStringLiteral("无法读取下载的文件"));
        return refused(status, why);
    }
    // The returned stack is ours but its certificates belong to cms. Exactly one signer is
    // accepted, so even two signatures by the pinned certificate are refused.
    const Owned<STACK_OF(X509)> signers(CMS_get0_signers(cms.get()));
    if (!signers || sk_X509_num(signers.get()) != 1
        || X509_cmp(sk_X509_value(signers.get(), 0), pinned.get()) != 0)
        return refused(SignatureStatus::WrongSigner, QStringLiteral("文件不是用发行者的证书签名的"));
    return { SignatureStatus::Valid, QString(), layout.contentLength };
}

} // namespace

SignatureCheck verifyCodeSignature(const QString &path, const QByteArray &makerCertificatePem)
{
    const ReadOnlyFile file(path);
    if (!file.isOpen())
        return refused(SignatureStatus::Unreadable, file.errorString());
    return verifyCodeSignature(file, makerCertificatePem);
}

SignatureCheck verifyCodeSignature(const ReadOnlyFile &file, const QByteArray &makerCertificatePem)
{
    // Errors left by earlier OpenSSL calls on this thread would otherwise be taken by
    // takeVerifyFailure for the reason of this check.
    ERR_clear_error();
    return verifyFile(file, makerCertificatePem);
}

// Empty when the dates are in order and also when the certificate cannot be read. The result is
// advice for the maker: verification ignores the dates.
QString certificateDateProblem(const QByteArray &certificatePem)
{
    const auto certificate = readCertificate(certificatePem);
    if (!certificate)
        return {};
    // The day a certificate time names, as the maker reads it.
    const auto day = [](const ASN1_TIME *time) {
        struct tm parts = {};
        if (ASN1_TIME_to_tm(time, &parts) != 1)
            return QStringLiteral("an unreadable date");
        // tm_year counts from 1900 and tm_mon from 0, so a tm_mon of 0 is printed as 01.
        return QStringLiteral("%1-%2-%3")
            .arg(parts.tm_year + 1900)
            .arg(parts.tm_mon + 1, 2, 10, QLatin1Char('0'))
            .arg(parts.tm_mday, 2, 10, QLatin1Char('0'));
    };
    const ASN1_TIME *notBefore = X509_get0_notBefore(certificate.get());
    const ASN1_TIME *notAfter = X509_get0_notAfter(certificate.get());
    if (X509_cmp_current_time(notAfter) < 0)
        return QStringLiteral("expired on ") + day(notAfter);
    if (X509_cmp_current_time(notBefore) > 0)
        return QStringLiteral("not valid before ") + day(notBefore);
    return {};
}

// Everything that can refuse the file is checked, and the signature made in memory, before the
// first byte is written.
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
    // The upper bound keeps the length within the int that memoryBio passes to OpenSSL.
    if (size == 0 || size > INT_MAX)
        return fail(QStringLiteral("only files from 1 byte to 2 GiB can be signed"));
    const uchar *content = file.map(0, size);
    if (!content)
        return fail(file.errorString());
    SignedLayout layout;
    // A damaged trailer also counts as signed, so a second signature is never put behind the
    // remains of a first.
    if (size >= SignatureTrailer::Size
        && readTrailer(
               QByteArrayView(content + size - SignatureTrailer::Size, SignatureTrailer::Size), size, &layout)
            != TrailerStatus::Absent)
        return fail(QStringLiteral("the file is signed already"));

    const auto contentBio = memoryBio(content, size);
    // CMS_BINARY digests the bytes without converting line ends, and verifyFile passes it too. The
    // content and the certificate are left out of the signature: the first is the file itself, the
    // second is what the verifier already holds.
    const Owned<CMS_ContentInfo> cms(CMS_sign(certificate.get(), key.get(), nullptr, contentBio.get(),
        CMS_BINARY | CMS_DETACHED | CMS_NOCERTS | CMS_NOSMIMECAP));
    // With a null pointer i2d allocates the buffer itself, so it is freed below once its bytes are
    // copied.
    unsigned char *der = nullptr;
    const int length = cms ? i2d_CMS_ContentInfo(cms.get(), &der) : -1;
    if (length <= 0)
        return fail(QStringLiteral("signing failed: ") + takeErrors());
    // The trailer records the signature's length. For 1000 bytes of content and a 700-byte
    // signature, the signature starts at offset 1000 and the trailer at 1700.
    const QByteArray signature
        = QByteArray(reinterpret_cast<const char *>(der), length) + SignatureTrailer { length }.bytes();
    OPENSSL_free(der);
    // Nothing reads the content after signing, so the mapping is dropped before the file changes
    // size.
    file.unmap(const_cast<uchar *>(content));
    QString failure;
    // flush is part of the test because QFile buffers writes, and a full disk may show only there.
    if (!file.seek(size) || !(failure = writeAll(file, signature)).isEmpty() || !file.flush()) {
        // The reason is taken before resize, which may replace the file's error. Cutting back to
        // the old size removes a half-written signature.
        const QString why = failure.isEmpty() ? file.errorString() : failure;
        file.resize(size);
        return fail(why);
    }
    return true;
}

} // namespace platform
