#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A certificate and its private key, as PEM files.
struct KeyPair
{
    QString certificate;
    QString key;

    QByteArray certificatePem() const;
    QByteArray keyPem() const;
};

// Throwaway certificates made with the openssl command, for one test program.
struct TestCertificates
{
    TestCertificates();

    bool made = false;
    // The maker's CA, with no code-signing purpose of its own.
    KeyPair ca;
    // The maker's code-signing certificate, issued by ca.
    KeyPair maker;
    // Another certificate from ca, for TLS clients only.
    KeyPair sibling;
    // A certificate with the maker's subject and serial number, issued by a CA that has the
    // subject of ca but another key.
    KeyPair impostor;
    // Someone else's code-signing certificate, self-signed.
    KeyPair stranger;
    // For an HTTPS server on 127.0.0.1.
    KeyPair tls;

    // A self-signed code-signing certificate valid from notBefore to notAfter, in seconds from
    // now (made with OpenSSL's library: the command cannot date a certificate in the past).
    KeyPair dated(const QString &name, long notBefore, long notAfter) const;

    // Appends a signature made by the openssl command (which embeds the signer's certificate)
    // and the trailer to file.
    bool appendOpenSslSignature(const QString &file, const KeyPair &signer) const;

private:
    QTemporaryDir folder;
    QString path(const QString &name) const;
    bool run(const QStringList &arguments) const;
    KeyPair issue(const QString &name, const QString &subject, const KeyPair *issuer,
        const QString &extensions, const QString &serial);
};
