/*
 * Checks the updater's decisions that need no server: splitting the download list, judging the
 * check reply, reading the settings file, and finding and comparing version notes and signature
 * trailers. Most tests run a table of inputs through one function and name the failing row with
 * SCOPED_TRACE. The settings tests write small files into a temporary folder and read them back,
 * and they keep two kinds of failure apart: error for the settings themselves, certificateError
 * for the maker's certificate. Some of them also change SPEAKDESK_UPDATE_SERVER, which is state
 * shared by the whole process.
 */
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
#include <vector>

using namespace updater;

namespace {

// WriteOnly truncates, so a test can write the same path again and again without remains of a
// longer earlier text. A failed ASSERT_TRUE leaves only this helper; the calling test is marked
// failed but runs on.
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
        // Fatal on purpose: with a different size the loop below would index past the end of the
        // expected groups.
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
    // The trimmed reply must equal the whole word. A trailing line break, a leading tab or one
    // more character makes it negative, so a reply page that ends in a newline offers no update.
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
    // The certificate is named relative to the settings file, in whose folder it was written. The
    // values also cover the syntax: 2.5 seconds become 2500 milliseconds, the text after the
    // semicolon is cut from StallSeconds, the quotes come off MaxBytes, and zero redirects is a
    // valid limit.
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
    // Server has no slash at its end here, so serverAddress has to put one between it and the
    // path.
    EXPECT_EQ(
        serverAddress(settings, "update/read.asp"), "http://updates.example.com/speakdesk/update/read.asp");
    EXPECT_EQ(serverAddress(settings, "DownLoad/Read.exe"),
        "http://updates.example.com/speakdesk/DownLoad/Read.exe");
}

TEST(UpdateSettings, UnusableSettingsSayWhyInChinese)
{
    QTemporaryDir folder;
    write(folder.filePath("maker.pem"), "pem");
    struct Case
    {
        QByteArray text;
        // Which reason: the settings' own (no check) or the certificate's (no download).
        QString UpdateSettings::*reason;
        QByteArray says;
    };
    // A usable base. A row that appends one bad line to it can fail only because of that line.
    const QByteArray good = "[Update]\nServer=http://example.com/\nCertificate=maker.pem\n";
    std::vector<Case> cases = {
        { "[Update]\nServer=\nCertificate=maker.pem\n", &UpdateSettings::error,
            "Server 不是 http 或 https 地址" },
        { "[Update]\nServer=ftp://example.com/\nCertificate=maker.pem\n", &UpdateSettings::error,
            "Server 不是" },
        { "[Update]\nServer=http://example.com/\n", &UpdateSettings::certificateError,
            "没有设置发行者的证书" },
        { "[Update]\nServer=http://example.com/\nCertificate=missing.pem\n",
            &UpdateSettings::certificateError, "无法读取发行者的证书" },
        { good + "StallSeconds=0\n", &UpdateSettings::error, "StallSeconds=0 不是 0.001 到 86400 之间的数" },
        { good + "MaxBytes=lots\n", &UpdateSettings::error, "MaxBytes=lots 不是" },
        { good + "MaxRedirects=50\n", &UpdateSettings::error, "MaxRedirects=50 不是 0 到 20 之间的数" },
    };
    // Numbers that are none: nan passes every range check, and inf is past every limit.
    for (const char *key : { "DeadlineSeconds", "StallSeconds", "MaxBytes", "MaxRedirects" })
        for (const char *value : { "nan", "NaN", "inf", "-inf", "infinity" })
            cases.push_back({ good + key + '=' + value + '\n', &UpdateSettings::error,
                QByteArray(key) + '=' + value + " 不是" });
    // Seven rows written out and twenty made from four keys and five values give 27 rounds, each
    // overwriting the same Update.ini. The row for DeadlineSeconds and nan looks for
    // "DeadlineSeconds=nan 不是" in error, so the message must name both the key and the value as
    // written.
    for (const Case &test : cases) {
        SCOPED_TRACE(test.text.toStdString());
        const QString file = folder.filePath("Update.ini");
        write(file, test.text);
        const UpdateSettings settings = readUpdateSettings(file);
        // The pointer to member picks the field the row is about, so a reason that lands in the
        // other field fails the test.
        EXPECT_TRUE((settings.*test.reason).contains(QString::fromUtf8(test.says)))
            << (settings.*test.reason).toStdString();
    }
}

// A fresh install has no settings file: the check goes to the maker's server (or the one an
// administrator or a test names), and nothing is downloaded without a certificate.
TEST(UpdateSettings, NoFileMeansTheMakersServerAndNoDownloads)
{
    QTemporaryDir folder;
    const QString none = folder.filePath("none.ini");
    // A value inherited from the caller's environment would take the place of MakerAddress in the
    // checks below.
    qunsetenv("SPEAKDESK_UPDATE_SERVER");
    UpdateSettings settings = readUpdateSettings(none);
    EXPECT_EQ(settings.error, QString());
    EXPECT_EQ(settings.server, QString::fromLatin1(MakerAddress));
    // readServer has to settle on the same address as the full reading, here and with the variable
    // set.
    EXPECT_EQ(readServer(none), QString::fromLatin1(MakerAddress));
    EXPECT_TRUE(settings.makerCertificate.isEmpty());
    EXPECT_TRUE(settings.certificateError.contains(QStringLiteral("没有设置发行者的证书")));
    EXPECT_EQ(settings.network.maxBytes, platform::NetworkSettings().maxBytes);

    qputenv("SPEAKDESK_UPDATE_SERVER", "http://127.0.0.1:9/mirror/");
    EXPECT_EQ(readUpdateSettings(none).server, "http://127.0.0.1:9/mirror/");
    EXPECT_EQ(readServer(none), "http://127.0.0.1:9/mirror/");
    // The variable is still set at this point, which is what makes this a test of precedence: the
    // file comes before the environment, and the environment before MakerAddress.
    write(folder.filePath("own.ini"), "[Update]\nServer=https://own.example.com/\n");
    EXPECT_EQ(readUpdateSettings(folder.filePath("own.ini")).server, "https://own.example.com/")
        << "a file's Server wins";
    // The variable belongs to the process. Left set, it would replace MakerAddress in the template
    // test that follows.
    qunsetenv("SPEAKDESK_UPDATE_SERVER");
}

// The template cmake --install puts beside the programs changes nothing: every line is a comment.
TEST(UpdateSettings, TheInstalledTemplateGivesTheDefaults)
{
    const UpdateSettings settings = readUpdateSettings(QStringLiteral(UPDATE_INI_TEMPLATE));
    // Compared with a fresh NetworkSettings rather than with fixed numbers, so changing a default
    // needs no change here.
    const platform::NetworkSettings defaults;
    EXPECT_EQ(settings.error, QString());
    EXPECT_EQ(settings.server, QString::fromLatin1(MakerAddress));
    EXPECT_EQ(settings.network.deadline, defaults.deadline);
    EXPECT_EQ(settings.network.stallTimeout, defaults.stallTimeout);
    EXPECT_EQ(settings.network.maxBytes, defaults.maxBytes);
    EXPECT_EQ(settings.network.maxRedirects, defaults.maxRedirects);
    EXPECT_TRUE(settings.certificateError.contains(QStringLiteral("没有设置发行者的证书")));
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
    // A link to /dev/zero opens at once but never reaches an end, the opposite trap to the FIFO,
    // whose opening can block until a writer comes.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), devicePem));
    const QString device = folder.filePath("zero.ini");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    for (const QString &file : { folder.filePath("Update.ini"), device }) {
        SCOPED_TRACE(file.toStdString());
        UpdateSettings settings;
        // A starting value that no result should have: finding it replaced by an empty string
        // shows that readServer ran and gave no address.
        QString server = QStringLiteral("unset");
        // Both reads share one limit of ten seconds. The device's round goes through settingsFifo
        // too, for the time limit, although it reads another path.
        EXPECT_TRUE(settingsFifo.returnsWithin(10s, [&] {
            settings = readUpdateSettings(file);
            server = readServer(file);
        }));
        EXPECT_TRUE(settings.error.contains(QStringLiteral("无法读取设置文件")))
            << settings.error.toStdString();
        EXPECT_EQ(server, QString());
    }
    for (const char *pem : { "fifo.pem", "zero.pem" }) {
        SCOPED_TRACE(pem);
        const QString file = folder.filePath("certificate.ini");
        // The settings file itself is regular this time, so the complaint must land in
        // certificateError and no bytes may be kept as a certificate.
        write(file, QByteArray("[Update]\nServer=http://example.com/\nCertificate=") + pem + "\n");
        UpdateSettings settings;
        EXPECT_TRUE(certificateFifo.returnsWithin(10s, [&] { settings = readUpdateSettings(file); }));
        EXPECT_TRUE(settings.certificateError.contains(QStringLiteral("无法读取发行者的证书")))
            << settings.certificateError.toStdString();
        EXPECT_TRUE(settings.makerCertificate.isEmpty());
    }
}

TEST(VersionNote, ReadsTheFirstWellFormedNoteWithinTheGivenLength)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("program");
    // The literal is split after \x7f because the E of ELF is a hexadecimal digit and would be
    // drawn into the escape. The note starting with x is malformed and passed over, 2.10.1 is the
    // first good one, and 9.0 comes too late to count.
    write(file,
        QByteArray("\x7f"
                   "ELF junk SPEAKDESK-VERSION:x SPEAKDESK-VERSION:2.10.1")
            + '\0' + "tail SPEAKDESK-VERSION:9.0" + '\0');
    EXPECT_EQ(platform::readVersionNote(file), "2.10.1");
    // The good note starts at byte 30 and its prefix alone is 18 bytes long, so a limit of 40 ends
    // inside the prefix.
    EXPECT_EQ(platform::readVersionNote(file, 40), "") << "a note cut off by the length does not count";
    EXPECT_EQ(platform::readVersionNote(folder.filePath("missing")), "");
    // The file is read in windows of 1 MiB: a note across a window's end, or far behind a bad
    // one, is found all the same.
    for (const qsizetype before : { (1 << 20) - 30, (1 << 20) - 18, 1 << 20, (3 << 20) + 5 }) {
        SCOPED_TRACE(before);
        // The malformed note is 21 bytes long, so the good one starts exactly at before. At 1 MiB
        // minus 18 its prefix fills the first window to the last byte and the number opens the
        // next; at 1 MiB the whole note lies behind the border; at 3 MiB plus 5 it sits in the
        // fourth window.
        write(
            file, QByteArray(before - 21, 'x') + "SPEAKDESK-VERSION:x.1" + "SPEAKDESK-VERSION:4.5.6" + '\0');
        EXPECT_EQ(platform::readVersionNote(file), "4.5.6");
    }
    EXPECT_EQ(platform::readVersionNote(QStringLiteral(READ_PROGRAM)), QStringLiteral(SPEAKDESK_VERSION))
        << "Read carries the build's version";
}

TEST(VersionNote, ComparesPartByPartAsNumbers)
{
    // Parts compare as numbers, so 2.10 is above 2.9 although it sorts lower as text. A missing
    // part counts as zero: 2.1 equals 2.1.0 but is below 2.1.1.
    const std::tuple<const char *, const char *, int> cases[] = {
        { "2.10", "2.9", 1 },
        { "2.1", "2.1.0", 0 },
        { "2.1", "2.1.1", -1 },
        { "3", "", 1 },
        { "1.0", "2.0", -1 },
    };
    for (const auto &[a, b, sign] : cases) {
        const int result = platform::compareVersions(a, b);
        // Reduced to -1, 0 or 1, because only the sign of the result is relied on.
        EXPECT_EQ((result > 0) - (result < 0), sign) << a << " against " << b;
    }
}

TEST(SignatureTrailer, GivesLengthAndMagicAndRefusesImpossibleLengths)
{
    const QByteArray trailer = platform::SignatureTrailer { 0x1234 }.bytes();
    // Sixteen bytes: the signature's length as eight bytes, lowest first, then eight of magic. The
    // size is passed explicitly because the literal contains zero bytes, at which a plain
    // conversion would stop.
    EXPECT_EQ(trailer, QByteArray("\x34\x12\0\0\0\0\0\0SPKDSIG1", 16));
    platform::SignedLayout layout;
    // The size is that of the whole file: 4660 bytes of signature, 16 of trailer and 10 left over
    // as content.
    EXPECT_EQ(platform::readTrailer(trailer, 0x1234 + 16 + 10, &layout), platform::TrailerStatus::Present);
    EXPECT_EQ(layout.contentLength, 10);
    EXPECT_EQ(layout.signatureLength, 0x1234);
    // One byte too few for the signature and the trailer together, even with no content at all.
    EXPECT_EQ(platform::readTrailer(trailer, 0x1234 + 15, &layout), platform::TrailerStatus::Damaged);
    EXPECT_EQ(platform::readTrailer(platform::SignatureTrailer { 0 }.bytes(), 100, &layout),
        platform::TrailerStatus::Damaged);
    // A file of 4 MiB would have room for this signature of 2 MiB, so the refusal comes from a
    // limit on the signature's own length.
    EXPECT_EQ(platform::readTrailer(platform::SignatureTrailer { 1 << 21 }.bytes(), 1 << 22, &layout),
        platform::TrailerStatus::Damaged);
    QByteArray otherMagic = trailer;
    // Index 15 is the last byte of the magic. Without the exact magic the file counts as having no
    // trailer, which callers can tell from a damaged one.
    otherMagic[15] = '2';
    EXPECT_EQ(platform::readTrailer(otherMagic, 1000, &layout), platform::TrailerStatus::Absent);
}
