/*
 * Makes keys and certificates in one temporary folder, mostly through the openssl command. The
 * constructor calls issue() for each of them, a CA before the certificates it signs, and the file
 * names come from the name given, so a repeated name overwrites earlier files. A KeyPair holds
 * only paths: its PEM readers work while the TestCertificates object, and with it the folder,
 * exists. dated() uses OpenSSL's library instead, and appendOpenSslSignature() signs a file with
 * such a pair.
 */
#include "TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <SignatureTrailer.h>
#include <functional>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One extension a line: issue() writes the text to an extension file, or splits it at the newlines
// for a self-signed certificate.
const QString CaExtensions
    = QStringLiteral("basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\n");
const QString CodeSigning = QStringLiteral(
    "basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n");

} // namespace

QByteArray KeyPair::certificatePem() const
{
    return readAll(certificate);
}

QByteArray KeyPair::keyPem() const
{
    return readAll(key);
}

TestCertificates::TestCertificates()
{
    ca = issue(
        QStringLiteral("ca"), QStringLiteral("/O=Morlenta/CN=Morlenta Test CA"), nullptr, CaExtensions, {});
    maker = issue(QStringLiteral("maker"), QStringLiteral("/O=Morlenta/CN=Morlenta Code Signing"), &ca,
        CodeSigning, QStringLiteral("4096"));
    sibling = issue(QStringLiteral("sibling"), QStringLiteral("/O=Morlenta/CN=Morlenta Client"), &ca,
        QStringLiteral("basicConstraints=CA:FALSE\nextendedKeyUsage=clientAuth\n"), QStringLiteral("4097"));
    // Not kept as a member, as it is needed only to sign impostor; its files stay in the folder.
    const KeyPair fakeCa = issue(QStringLiteral("fake-ca"), QStringLiteral("/O=Morlenta/CN=Morlenta Test CA"),
        nullptr, CaExtensions, {});
    // Subject, issuer name and serial number equal those of maker, so a check that compares only
    // these cannot tell the two apart. Keep the serial the same in both calls.
    impostor = issue(QStringLiteral("impostor"), QStringLiteral("/O=Morlenta/CN=Morlenta Code Signing"),
        &fakeCa, CodeSigning, QStringLiteral("4096"));
    stranger = issue(QStringLiteral("stranger"), QStringLiteral("/O=Elsewhere/CN=Elsewhere Code Signing"),
        nullptr, CodeSigning, {});
    tls = issue(QStringLiteral("tls"), QStringLiteral("/CN=127.0.0.1"), nullptr,
        QStringLiteral(
            "basicConstraints=CA:FALSE\nsubjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n"),
        {});
    // maker stands for ca too, since it cannot be issued without the CA's files.
    made = !tls.certificatePem().isEmpty() && !maker.certificatePem().isEmpty();
}

QString TestCertificates::path(const QString &name) const
{
    return QDir(folder.path()).filePath(name);
}

bool TestCertificates::run(const QStringList &arguments) const
{
    QProcess openssl;
    // openssl writes its errors to standard error; merging the channels brings them into the
    // warning below.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    const bool ok = openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit
        && openssl.exitCode() == 0;
    if (!ok)
        qWarning(
            "openssl %s: %s", qPrintable(arguments.join(QLatin1Char(' '))), openssl.readAll().constData());
    return ok;
}

KeyPair TestCertificates::issue(const QString &name, const QString &subject, const KeyPair *issuer,
    const QString &extensions, const QString &serial)
{
    // The paths are returned even when a command fails; the failure shows as a warning and as
    // files that are missing or empty.
    const KeyPair made { path(name + QStringLiteral(".pem")), path(name + QStringLiteral(".key")) };
    const QString extensionFile = path(name + QStringLiteral(".ext"));
    QFile ext(extensionFile);
    if (ext.open(QIODevice::WriteOnly))
        ext.write(extensions.toUtf8());
    // Closing flushes the text to disk before openssl, another process, reads it.
    ext.close();
    // -nodes leaves the key unencrypted, so that no command stops to ask for a passphrase.
    const QStringList newKey { QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
        made.key, QStringLiteral("-subj"), subject };
    // Without an issuer, -x509 makes req write a certificate at once; serial is not used here.
    if (!issuer) {
        QStringList selfSigned = QStringList { QStringLiteral("req"), QStringLiteral("-x509") } + newKey
            + QStringList { QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-out"),
                  made.certificate };
        for (const QString &line : extensions.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            selfSigned << QStringLiteral("-addext") << line;
        run(selfSigned);
        return made;
    }
    const QString request = path(name + QStringLiteral(".csr"));
    run(QStringList { QStringLiteral("req"), QStringLiteral("-new") } + newKey
        + QStringList { QStringLiteral("-out"), request });
    // The extensions are given at signing, as x509 does not take them from the request by default.
    run({ QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request,
        QStringLiteral("-CA"), issuer->certificate, QStringLiteral("-CAkey"), issuer->key,
        QStringLiteral("-set_serial"), serial, QStringLiteral("-days"), QStringLiteral("2"),
        QStringLiteral("-extfile"), extensionFile, QStringLiteral("-out"), made.certificate });
    return made;
}

KeyPair TestCertificates::dated(const QString &name, long notBefore, long notAfter) const
{
    const KeyPair made { path(name + QStringLiteral(".pem")), path(name + QStringLiteral(".key")) };
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    // The pair then names files that were not written.
    if (!key || !certificate)
        return made;
    X509 *x = certificate.get();
    X509_set_version(x, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 4242);
    // Both offsets count from now: -7200 and -3600 give a certificate that expired an hour ago.
    X509_gmtime_adj(X509_getm_notBefore(x), notBefore);
    X509_gmtime_adj(X509_getm_notAfter(x), notAfter);
    X509_NAME *subject = X509_get_subject_name(x);
    // The first -1 takes the length from the terminating null, the second appends the entry, and 0
    // makes it a new name component.
    X509_NAME_add_entry_by_txt(
        subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(qPrintable(name)), -1, -1, 0);
    // An issuer equal to the subject, with a signature by its own key below, makes it self-signed.
    X509_set_issuer_name(x, subject);
    X509_set_pubkey(x, key.get());
    X509V3_CTX context;
    X509V3_set_ctx(&context, x, x, nullptr, nullptr, 0);
    for (const auto &[nid, value] : { std::pair { NID_basic_constraints, "CA:FALSE" },
             std::pair { NID_key_usage, "critical,digitalSignature" },
             std::pair { NID_ext_key_usage, "codeSigning" } }) {
        X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        X509_add_ext(x, extension, -1);
        // X509_add_ext stores a copy, so this one is still ours to free.
        X509_EXTENSION_free(extension);
    }
    // Signed last, because the signature covers the fields and extensions set above.
    X509_sign(x, key.get(), EVP_sha256());
    const auto write = [](const QString &file, const std::function<int(BIO *)> &writer) {
        // Freeing the BIO closes the file, so its content is complete when write returns.
        const std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(qPrintable(file), "w"), BIO_free);
        return bio && writer(bio.get()) == 1;
    };
    write(made.certificate, [x](BIO *bio) { return PEM_write_bio_X509(bio, x); });
    write(made.key, [&key](BIO *bio) {
        return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    return made;
}

bool TestCertificates::appendOpenSslSignature(const QString &file, const KeyPair &signer) const
{
    const QString signature = file + QStringLiteral(".p7s");
    // -binary keeps openssl from converting line ends, so the signature covers the exact bytes of
    // the file. It has to be made before anything is appended.
    if (!run({ QStringLiteral("cms"), QStringLiteral("-sign"), QStringLiteral("-binary"),
            QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-in"), file,
            QStringLiteral("-signer"), signer.certificate, QStringLiteral("-inkey"), signer.key,
            QStringLiteral("-out"), signature }))
        return false;
    const QByteArray der = readAll(signature);
    // The signature is in memory now, so its file can go whether or not appending works.
    QFile::remove(signature);
    QFile out(file);
    if (der.isEmpty() || !out.open(QIODevice::Append))
        return false;
    // The file ends up as content, DER signature, trailer; the trailer is given the length of the
    // signature. A short write returns false.
    return out.write(der + platform::SignatureTrailer { der.size() }.bytes())
        == der.size() + platform::SignatureTrailer::Size;
}
