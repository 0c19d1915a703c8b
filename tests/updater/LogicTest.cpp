#include "Fifo.h"

#include <CheckReply.h>
#include <FileList.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <SignatureTrailer.h>
#include <UpdateSettings.h>
#include <VersionNote.h>
#include <gtest/gtest.h>

using namespace updater;

namespace {

void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST(FileList, GroupsOfThreeWithAnOptionalCacheFlag)
{
    struct Case
    {
        const char *list;
        QList<DownloadGroup> groups;
    };
    const Case cases[] = {
        { "", {} },
        { "http://a/x", {} },
        { "http://a/x,/p/x", { { "http://a/x", "/p/x", false } } },
        { "http://a/x,/p/x,1,http://b/y", { { "http://a/x", "/p/x", true } } },
        { "http://a/x,/p/x,1,http://b/y,/p/y,0",
            { { "http://a/x", "/p/x", true }, { "http://b/y", "/p/y", false } } },
        { "http://a/x,/p/x,0,http://b/y,/p/y",
            { { "http://a/x", "/p/x", false }, { "http://b/y", "/p/y", false } } },
        { "http://a/x,/p/x, 1", { { "http://a/x", "/p/x", false } } },
        { " http://a/x,/p/x ,1 ", { { " http://a/x", "/p/x ", false } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        const QList<DownloadGroup> groups = readFileList(QString::fromUtf8(c.list));
        ASSERT_EQ(groups.size(), c.groups.size());
        for (qsizetype i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(groups[i].source, c.groups[i].source);
            EXPECT_EQ(groups[i].destination, c.groups[i].destination);
            EXPECT_EQ(groups[i].purgeCache, c.groups[i].purgeCache);
        }
    }
}

TEST(CheckReply, OnlySpacesAreTrimmedBeforeComparing)
{
    const std::pair<QString, bool> cases[] = {
        { QStringLiteral("已更新"), true },
        { QStringLiteral("  已更新   "), true },
        { QStringLiteral("已更新\r\n"), false },
        { QStringLiteral("\t已更新"), false },
        { QStringLiteral("已更新了"), false },
        { QStringLiteral(""), false },
        { QStringLiteral("   "), false },
    };
    for (const auto &[reply, positive] : cases)
        EXPECT_EQ(isPositiveReply(reply), positive) << reply.toStdString();
}

TEST(UpdateSettings, ReadsServerCertificateAndLimits)
{
    QTemporaryDir folder;
    write(folder.filePath("maker.pem"), "-----BEGIN CERTIFICATE-----\n");
    const QString file = folder.filePath("Update.ini");
    write(file,
        "; the maker's server\n[Update]\nServer=http://updates.example.com/speakdesk\nCertificate=maker.pem\n"
        "DeadlineSeconds=2.5\nStallSeconds=1 ; a comment\nMaxBytes=\"1000\"\nMaxRedirects=0\n");
    const UpdateSettings settings = readUpdateSettings(file);
    EXPECT_EQ(settings.error, QString());
    EXPECT_EQ(settings.makerCertificate, QByteArray("-----BEGIN CERTIFICATE-----\n"));
    EXPECT_EQ(settings.network.deadline, std::chrono::milliseconds(2500));
    EXPECT_EQ(settings.network.stallTimeout, std::chrono::seconds(1));
    EXPECT_EQ(settings.network.maxBytes, 1000);
    EXPECT_EQ(settings.network.maxRedirects, 0);
    EXPECT_EQ(
        serverAddress(settings, "update/read.asp"), "http://updates.example.com/speakdesk/update/read.asp");
    EXPECT_EQ(serverAddress(settings, "DownLoad/Read.exe"),
        "http://updates.example.com/speakdesk/DownLoad/Read.exe");
}

TEST(UpdateSettings, UnusableSettingsSayWhy)
{
    QTemporaryDir folder;
    write(folder.filePath("maker.pem"), "pem");
    const std::pair<const char *, const char *> cases[] = {
        { "[Update]\nCertificate=maker.pem\n", "Server" },
        { "[Update]\nServer=ftp://example.com/\nCertificate=maker.pem\n", "Server" },
        { "[Update]\nServer=http://example.com/\n", "certificate" },
        { "[Update]\nServer=http://example.com/\nCertificate=missing.pem\n", "certificate" },
        { "[Update]\nServer=http://example.com/\nCertificate=maker.pem\nStallSeconds=0\n", "limit" },
        { "[Update]\nServer=http://example.com/\nCertificate=maker.pem\nMaxBytes=lots\n", "limit" },
        { "[Update]\nServer=http://example.com/\nCertificate=maker.pem\nMaxRedirects=50\n", "limit" },
    };
    for (const auto &[text, word] : cases) {
        SCOPED_TRACE(text);
        const QString file = folder.filePath("Update.ini");
        write(file, text);
        EXPECT_TRUE(readUpdateSettings(file).error.contains(QLatin1String(word)));
    }
    EXPECT_TRUE(readUpdateSettings(folder.filePath("none.ini")).error.contains("no settings file"));
}

// A FIFO or a device in the settings file's place, or in the certificate's, is no file: reading
// it must neither wait for a writer nor go on without end.
TEST(UpdateSettings, WhatIsNoRegularFileIsNoSettingsFile)
{
    using namespace std::chrono_literals;
    QTemporaryDir folder;
    const Fifo settingsFifo(folder.filePath("Update.ini"));
    const Fifo certificateFifo(folder.filePath("fifo.pem"));
    const QString devicePem = folder.filePath("zero.pem");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), devicePem));
    const QString device = folder.filePath("zero.ini");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    for (const QString &file : { folder.filePath("Update.ini"), device }) {
        SCOPED_TRACE(file.toStdString());
        UpdateSettings settings;
        QString server = QStringLiteral("unset");
        EXPECT_TRUE(settingsFifo.returnsWithin(10s, [&] {
            settings = readUpdateSettings(file);
            server = readServer(file);
        }));
        EXPECT_TRUE(settings.error.contains("no settings file")) << settings.error.toStdString();
        EXPECT_EQ(server, QString());
    }
    for (const char *pem : { "fifo.pem", "zero.pem" }) {
        SCOPED_TRACE(pem);
        const QString file = folder.filePath("certificate.ini");
        write(file, QByteArray("[Update]\nServer=http://example.com/\nCertificate=") + pem + "\n");
        UpdateSettings settings;
        EXPECT_TRUE(certificateFifo.returnsWithin(10s, [&] { settings = readUpdateSettings(file); }));
        EXPECT_TRUE(settings.error.contains("certificate")) << settings.error.toStdString();
    }
}

TEST(VersionNote, ReadsTheFirstWellFormedNoteWithinTheGivenLength)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("program");
    write(file,
        QByteArray("\x7f"
                   "ELF junk SPEAKDESK-VERSION:x SPEAKDESK-VERSION:2.10.1")
            + '\0' + "tail SPEAKDESK-VERSION:9.0" + '\0');
    EXPECT_EQ(platform::readVersionNote(file), "2.10.1");
    EXPECT_EQ(platform::readVersionNote(file, 40), "") << "a note cut off by the length does not count";
    EXPECT_EQ(platform::readVersionNote(folder.filePath("missing")), "");
    EXPECT_EQ(platform::readVersionNote(QStringLiteral(READ_PROGRAM)), QStringLiteral(SPEAKDESK_VERSION))
        << "Read carries the build's version";
}

TEST(VersionNote, ComparesPartByPartAsNumbers)
{
    const std::tuple<const char *, const char *, int> cases[] = {
        { "2.10", "2.9", 1 },
        { "2.1", "2.1.0", 0 },
        { "2.1", "2.1.1", -1 },
        { "3", "", 1 },
        { "1.0", "2.0", -1 },
    };
    for (const auto &[a, b, sign] : cases) {
        const int result = platform::compareVersions(a, b);
        EXPECT_EQ((result > 0) - (result < 0), sign) << a << " against " << b;
    }
}

TEST(SignatureTrailer, GivesLengthAndMagicAndRefusesImpossibleLengths)
{
    const QByteArray trailer = platform::SignatureTrailer { 0x1234 }.bytes();
    EXPECT_EQ(trailer, QByteArray("\x34\x12\0\0\0\0\0\0SPKDSIG1", 16));
    platform::SignedLayout layout;
    EXPECT_EQ(platform::readTrailer(trailer, 0x1234 + 16 + 10, &layout), platform::TrailerStatus::Present);
    EXPECT_EQ(layout.contentLength, 10);
    EXPECT_EQ(layout.signatureLength, 0x1234);
    EXPECT_EQ(platform::readTrailer(trailer, 0x1234 + 15, &layout), platform::TrailerStatus::Damaged);
    EXPECT_EQ(platform::readTrailer(platform::SignatureTrailer { 0 }.bytes(), 100, &layout),
        platform::TrailerStatus::Damaged);
    EXPECT_EQ(platform::readTrailer(platform::SignatureTrailer { 1 << 21 }.bytes(), 1 << 22, &layout),
        platform::TrailerStatus::Damaged);
    QByteArray otherMagic = trailer;
    otherMagic[15] = '2';
    EXPECT_EQ(platform::readTrailer(otherMagic, 1000, &layout), platform::TrailerStatus::Absent);
}
