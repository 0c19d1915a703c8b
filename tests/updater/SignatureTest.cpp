/*
 * Signs small made-up builds, damages them or signs them with another key, and holds the signature
 * check to a definite status for each outcome. A signed file is the content, then the signature,
 * then a 16-byte trailer from which the two lengths are read. The certificates are made once for
 * the suite, while each test gets its own folder, where the build is written afresh before it is
 * signed or changed. Signing goes through the library call and, for certificates out of their
 * dates, through the command-line tool.
 */
#include <CodeSignature.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <SignatureTrailer.h>
#include <TestCertificates.h>
#include <functional>
#include <gtest/gtest.h>

using platform::SignatureStatus;

namespace {

// The literal is split after \x7f because a hex escape takes every hex digit that follows, and the
// E of ELF is one. The text, its zero byte and the filling make 35 + 5000 = 5035 bytes.
const QByteArray Content = QByteArray("\x7f"
                                      "ELF a build SPEAKDESK-VERSION:3.0")
    + '\0' + QByteArray(5000, 'r');

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE returns only from this function, so a caller goes on after a failed open. The file
// is closed, and its buffer flushed, when it leaves scope, so the bytes can be read back at once.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

std::string name(SignatureStatus status)
{
    // Indexed by the enum's numeric value, so the names must stay in the order the statuses are
    // declared in. Comparing names makes a failed test print a word instead of a number.
    const char *names[]
        = { "Valid", "Unsigned", "Damaged", "BadSignature", "WrongSigner", "BadCertificate", "Unreadable" };
    return names[static_cast<int>(status)];
}

class Signature : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { certificates = new TestCertificates; }
    static void TearDownTestSuite() { delete certificates; }
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs on
    // certificates that could not be made.
    void SetUp() override { ASSERT_TRUE(certificates->made); }

    QString build(const char *name)
    {
        const QString path = folder.filePath(QString::fromLatin1(name));
        write(path, Content);
        return path;
    }
    QString signedBuild(const char *name)
    {
        const QString path = build(name);
        QString error;
        EXPECT_TRUE(platform::signFile(path, maker().certificatePem(), maker().keyPem(), &error))
            << error.toStdString();
        return path;
    }
    static const KeyPair &maker() { return certificates->maker; }

    static TestCertificates *certificates;
    QTemporaryDir folder;
};

TestCertificates *Signature::certificates = nullptr;

} // namespace

TEST_F(Signature, TheMakersSignatureVerifiesAndIsStandardCms)
{
    const QString file = signedBuild("Read");
    const platform::SignatureCheck check = platform::verifyCodeSignature(file, maker().certificatePem());
    EXPECT_TRUE(check.valid()) << check.detail.toStdString();
    EXPECT_EQ(check.contentLength, Content.size());

    // The parts as the trailer gives them verify with the openssl command as well.
    const QByteArray whole = readAll(file);
    platform::SignedLayout layout;
    ASSERT_EQ(platform::readTrailer(QByteArrayView(whole).last(16), whole.size(), &layout),
        platform::TrailerStatus::Present);
    write(folder.filePath("content"), whole.first(layout.contentLength));
    write(folder.filePath("signature.der"), whole.sliced(layout.contentLength, layout.signatureLength));
    // -nointern ignores certificates inside the signature, so the signer has to come from
    // -certfile. -partial_chain lets the maker's certificate end the chain though it is not a
    // root, and -binary keeps openssl from converting line ends. execute returns a negative number
    // if openssl cannot be started, which fails the check below too.
    const int exitCode = QProcess::execute("openssl",
        { "cms", "-verify", "-binary", "-inform", "DER", "-in", folder.filePath("signature.der"), "-content",
            folder.filePath("content"), "-certfile", maker().certificate, "-nointern", "-CAfile",
            maker().certificate, "-partial_chain", "-purpose", "any", "-out", "/dev/null" });
    EXPECT_EQ(exitCode, 0);
}

TEST_F(Signature, RefusesDamageAndEverySignerButThePinnedCertificate)
{
    TestCertificates &c = *certificates;
    const auto flip = [](qint64 offset) {
        return [offset](const QString &file) {
            QByteArray bytes = readAll(file);
            // A negative offset counts from the end: -40 lies 24 bytes ahead of the 16-byte
            // trailer, in the signature, while 100 lies in the run of r. Flipping the lowest bit
            // always changes the byte.
            bytes[offset < 0 ? bytes.size() + offset : offset] ^= 0x01;
            write(file, bytes);
        };
    };
    const auto signedBy = [&c](const KeyPair &signer) {
        // signer is kept by reference, which holds because the key pairs belong to the suite's
        // certificates and outlive the table.
        return [&c, &signer](const QString &file) { ASSERT_TRUE(c.appendOpenSslSignature(file, signer)); };
    };
    struct Case
    {
        const char *name;
        bool signedByMaker;
        std::function<void(const QString &)> change;
        const KeyPair *pinned;
        SignatureStatus expected;
    };
    // The foreign signers are told apart by where they fail. The sibling and the stranger are not
    // the pinned certificate, so they are WrongSigner; the impostor carries the maker's subject
    // and serial and is caught only by the signature itself, as BadSignature. The CA is pinned and
    // did sign, so only its purpose is left to refuse it.
    const Case cases[] = {
        { "a flipped byte in the content", true, flip(100), &c.maker, SignatureStatus::BadSignature },
        { "a flipped byte in the signature", true, flip(-40), &c.maker, SignatureStatus::BadSignature },
        { "a trailer with a length beyond the file", true,
            [](const QString &file) {
                QByteArray bytes = readAll(file);
                bytes.chop(16);
                // One more than all the bytes ahead of the trailer, so the length cannot fit
                // whatever the signature's size.
                write(file, bytes + platform::SignatureTrailer { bytes.size() + 1 }.bytes());
            },
            &c.maker, SignatureStatus::Damaged },
        { "a trailer cut off", true,
            [](const QString &file) {
                QByteArray bytes = readAll(file);
                // Without the trailer the signature's bytes are still there but nothing marks
                // them, so the answer is Unsigned, not Damaged.
                bytes.chop(16);
                write(file, bytes);
            },
            &c.maker, SignatureStatus::Unsigned },
        { "a trailer pointing into the content", true,
            [](const QString &file) {
                QByteArray bytes = readAll(file);
                bytes.chop(16);
                // 1000 fits in the file, which has 5035 bytes of content alone, but does not lead
                // to the place where the signature starts.
                write(file, bytes + platform::SignatureTrailer { 1000 }.bytes());
            },
            &c.maker, SignatureStatus::Damaged },
        { "no signature", false, [](const QString &) {}, &c.maker, SignatureStatus::Unsigned },
        { "the maker's CA, pinned, which is not for code signing", false, signedBy(c.ca), &c.ca,
            SignatureStatus::BadCertificate },
        { "another certificate of the maker's CA", false, signedBy(c.sibling), &c.maker,
            SignatureStatus::WrongSigner },
        { "a certificate with the maker's subject and serial", false, signedBy(c.impostor), &c.maker,
            SignatureStatus::BadSignature },
        { "a signer whose certificate is only inside the signature", false, signedBy(c.stranger), &c.maker,
            SignatureStatus::WrongSigner },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        const QString file = test.signedByMaker ? signedBuild("Read") : build("Read");
        test.change(file);
        const platform::SignatureCheck check
            = platform::verifyCodeSignature(file, test.pinned->certificatePem());
        EXPECT_EQ(name(check.status), name(test.expected)) << check.detail.toStdString();
        EXPECT_FALSE(check.valid());
    }
}

TEST_F(Signature, UnreadableFilesAndCertificatesAreRefused)
{
    const QString file = signedBuild("Read");
    EXPECT_EQ(name(platform::verifyCodeSignature(file, "not a certificate").status),
        name(SignatureStatus::BadCertificate));
    EXPECT_EQ(
        name(platform::verifyCodeSignature(folder.filePath("missing"), maker().certificatePem()).status),
        name(SignatureStatus::Unreadable));
    // Three bytes cannot hold a 16-byte trailer; a file that short counts as unsigned, not as
    // damaged or unreadable.
    write(folder.filePath("tiny"), "abc");
    EXPECT_EQ(name(platform::verifyCodeSignature(folder.filePath("tiny"), maker().certificatePem()).status),
        name(SignatureStatus::Unsigned));
}

TEST_F(Signature, SigningRefusesWrongKeysUnsuitableCertificatesAndSignedFiles)
{
    TestCertificates &c = *certificates;
    const struct
    {
        const char *name;
        const KeyPair &certificate;
        const KeyPair &key;
        bool signedAlready;
    } cases[] = {
        { "another certificate's key", c.maker, c.stranger, false },
        { "a certificate without code signing", c.ca, c.ca, false },
        { "a signed file", c.maker, c.maker, true },
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const QString file = test.signedAlready ? signedBuild("Read") : build("Read");
        // For the signed file this includes its first signature: a refused signing may neither add
        // a second one nor take the first away.
        const QByteArray before = readAll(file);
        QString error;
        EXPECT_FALSE(platform::signFile(file, test.certificate.certificatePem(), test.key.keyPem(), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(readAll(file), before) << "the file is left as it was";
    }
}

// The pinned certificate is the trust itself: its dates do not end the updates it signs, but the
// maker who signs with it out of its dates is warned.
TEST_F(Signature, APinnedCertificateOutOfItsDatesStillVerifiesAndUpdsignWarns)
{
    constexpr long Day = 24 * 3600;
    const struct
    {
        const char *name;
        long notBefore;
        long notAfter;
        const char *problem;
    } cases[] = {
        { "current", -Day, Day, "" },
        { "expired", -3 * Day, -Day, "expired on " },
        { "future", Day, 3 * Day, "not valid before " },
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const KeyPair pair
            = certificates->dated(QString::fromLatin1(test.name), test.notBefore, test.notAfter);
        ASSERT_FALSE(pair.certificatePem().isEmpty());
        const QString problem = platform::certificateDateProblem(pair.certificatePem());
        EXPECT_EQ(problem.left(qstrlen(test.problem)), QLatin1String(test.problem)) << problem.toStdString();

        const QString file = build("Read");
        QProcess updsign;
        updsign.start(QStringLiteral(UPDSIGN),
            { QStringLiteral("sign"), QStringLiteral("--cert"), pair.certificate, QStringLiteral("--key"),
                pair.key, file });
        ASSERT_TRUE(updsign.waitForFinished(60000));
        // A date problem is a warning, not an error: the tool signs and exits with 0 in each of
        // the three cases.
        EXPECT_EQ(updsign.exitCode(), 0);
        const QString warning = QString::fromUtf8(updsign.readAllStandardError());
        if (*test.problem)
            EXPECT_TRUE(
                warning.contains(QStringLiteral("warning: the certificate ") + QLatin1String(test.problem)))
                << warning.toStdString();
        else
            EXPECT_EQ(warning, QString());

        const platform::SignatureCheck check = platform::verifyCodeSignature(file, pair.certificatePem());
        EXPECT_TRUE(check.valid()) << check.detail.toStdString();
    }
}
