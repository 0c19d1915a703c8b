#pragma once

#include <LoopbackServer.h>
#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <TestCertificates.h>
#include <gtest/gtest.h>

// A program folder with an installed reader, the maker's server on 127.0.0.1 and the
// updater's settings pointing at both. The reader builds are the fake_read programs, one per
// version (1.0, 2.0, 3.0); the installed one is 2.0.
class UpdaterFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // Writes the settings file; extra lines go into its [Update] section.
    void writeSettings(const QString &extra = {}, const KeyPair *pinned = nullptr);
    QString settingsFile() const { return folder.filePath(QStringLiteral("Update.ini")); }
    // Installs a build as the folder's Read.
    void install(const char *version);
    // A build's bytes, as is or signed by the maker.
    static QByteArray build(const char *version);
    QByteArray signedBuild(const char *version, const QByteArray &padding = {});
    QByteArray signedBytes(const QByteArray &bytes);
    // A build signed by the openssl command with another certificate.
    QByteArray signedBy(const char *version, const KeyPair &signer);

    QString installedPath() const { return folder.filePath(QStringLiteral("Read")); }
    QByteArray installed() const;
    // Temporary files a replacement left in the folder.
    QStringList leftovers() const;

    static TestCertificates *certificates;
    QTemporaryDir folder;
    QTemporaryDir scratch;
    LoopbackServer server;
};
