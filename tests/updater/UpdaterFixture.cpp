/*
 * Sets up what each updater test starts from: a program folder with build 2.0 installed, settings
 * that point at the loopback server, and a scratch folder for the cache, the component registry
 * and files being signed. SetUp sets the environment first, then writes the settings and installs
 * the build, so a window made later in the test finds all of them. The certificates are shared by
 * the suite.
 */
#include "UpdaterFixture.h"

#include <CodeSignature.h>
#include <QDir>
#include <QFile>

TestCertificates *UpdaterFixture::certificates = nullptr;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

void UpdaterFixture::SetUpTestSuite()
{
    certificates = new TestCertificates;
}

void UpdaterFixture::TearDownTestSuite()
{
    delete certificates;
}

void UpdaterFixture::SetUp()
{
    ASSERT_TRUE(certificates->made);
    ASSERT_TRUE(server.started());
    qputenv(
        "SPEAKDESK_COMPONENT_REGISTRY", scratch.filePath(QStringLiteral("components.json")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", scratch.filePath(QStringLiteral("cache")).toLocal8Bit());
    qputenv("SPEAKDESK_UPDATE_SETTINGS", settingsFile().toLocal8Bit());
    writeSettings();
    install("2.0");
}

void UpdaterFixture::writeSettings(const QString &extra, const KeyPair *pinned)
{
    // The extra lines come last, so a test overrides a default by repeating its key, as
    // StallSeconds=0.5 after StallSeconds=30; this counts on the later one winning.
    const KeyPair &pin = pinned ? *pinned : certificates->maker;
    ASSERT_TRUE(writeAll(settingsFile(),
        QStringLiteral("[Update]\nServer=%1\nCertificate=%2\nStallSeconds=30\nDeadlineSeconds=120\n%3")
            .arg(server.url({}), pin.certificate, extra)
            .toUtf8()));
}

void UpdaterFixture::install(const char *version)
{
    // QFile::copy does not overwrite, so the old Read has to go first.
    QFile::remove(installedPath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(FAKE_READ_PREFIX) + QLatin1String(version), installedPath()));
}

QByteArray UpdaterFixture::build(const char *version)
{
    return readAll(QStringLiteral(FAKE_READ_PREFIX) + QLatin1String(version));
}

QByteArray UpdaterFixture::signedBuild(const char *version, const QByteArray &padding)
{
    return signedBytes(build(version) + padding);
}

QByteArray UpdaterFixture::signedBytes(const QByteArray &bytes)
{
    const QString file = scratch.filePath(QStringLiteral("signed"));
    EXPECT_TRUE(writeAll(file, bytes));
    QString error;
    EXPECT_TRUE(
        platform::signFile(file, certificates->maker.certificatePem(), certificates->maker.keyPem(), &error))
        << error.toStdString();
    return readAll(file);
}

QByteArray UpdaterFixture::signedBy(const char *version, const KeyPair &signer)
{
    const QString file = scratch.filePath(QStringLiteral("signed"));
    EXPECT_TRUE(writeAll(file, build(version)));
    // signFile refuses a certificate without code signing, such as the CA's, so the foreign
    // signatures are made with openssl.
    EXPECT_TRUE(certificates->appendOpenSslSignature(file, signer));
    return readAll(file);
}

QByteArray UpdaterFixture::installed() const
{
    return readAll(installedPath());
}

QStringList UpdaterFixture::leftovers() const
{
    // Hidden is needed for the leading dot, System for links whose target is gone.
    return QDir(folder.path())
        .entryList({ QStringLiteral(".Read.new-*") }, QDir::Files | QDir::Hidden | QDir::System);
}
