/*
 * Exercises text fetches and downloads against a loopback server whose mode for each path makes it
 * answer normally, fail, stall, drip, redirect or allow caching. The fixture holds the limits, and
 * its download() builds a new Internet from them for every call, so a test sets its limits first
 * and then downloads. What comes back is the outcome, the bytes written and a Recorder with each
 * callback, which lets a test compare the returned error with the reported one. The cache test
 * keeps a single Internet throughout.
 */
#include <BindStatusCallback.h>
#include <CodePage.h>
#include <Internet.h>
#include <LoopbackServer.h>
#include <QBuffer>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <TestCertificates.h>
#include <functional>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The bytes follow from their position, wrapped to eight bits: index 1 gives 7 and index 251 gives
// 222. The term i / 251 shifts the pattern as it goes on; i * 7 alone would repeat every 256 bytes
// and could hide a lost or swapped block.
QByteArray sample(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

// Everything a download tells its caller.
struct Recorder : platform::IBindStatusCallback
{
    int starts = 0;
    QStringList stops;
    QList<std::tuple<qint64, qint64, platform::BindStatus>> progress;
    // Called from inside the progress report once bytes have arrived, so a test can act in the
    // middle of a download.
    std::function<void()> onData;

    void OnStartBinding() override { ++starts; }
    void OnProgress(qint64 done, qint64 total, platform::BindStatus status, const QString &) override
    {
        progress.append({ done, total, status });
        if (done > 0 && onData)
            onData();
    }
    void OnStopBinding(const QString &error) override { stops.append(error); }
};

struct Download
{
    bool ok = false;
    QString error;
    QByteArray written;
    Recorder recorder;
};

class Network : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.started());
        // The fixture is made anew for each test, so each one has a cache folder of its own and no
        // entry carries over to the next.
        qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
        // Wide enough for a loaded machine; the cases about time set their own.
        limits.stallTimeout = 10s;
        // This is the 1048576 bytes that the message for the endless reply must quote.
        limits.maxBytes = 1 << 20;
        // Two redirects must pass and three must fail; the tests with redirect:2 and redirect:3
        // stand on either side of this limit.
        limits.maxRedirects = 2;
    }

    Download download(const QString &url, std::function<void(platform::Internet &, Recorder &)> prepare = {})
    {
        platform::Internet internet(limits);
        Download result;
        // Runs before the transfer begins, with the very recorder that will receive the callbacks.
        if (prepare)
            prepare(internet, result.recorder);
        // The buffer writes straight into the result, so after a failure written still shows what
        // had arrived.
        QBuffer target(&result.written);
        target.open(QIODevice::WriteOnly);
        result.ok = internet.URLDownloadToFile(url, target, &result.recorder, &result.error);
        return result;
    }

    QTemporaryDir cache;
    LoopbackServer server;
    platform::NetworkSettings limits;
};

} // namespace

TEST_F(Network, TextFetchDecodesTheAnsiCodePageUnlessTheReplyNamesACharset)
{
    // Both replies carry the same word. The first is GBK bytes without a charset and needs the
    // code page; the second is UTF-8 and names it.
    const QString positive = QStringLiteral("已更新");
    server.put("gbk.asp", *platform::CodePage("GBK").encode(positive));
    server.put("utf8.asp", positive.toUtf8(), "utf8");
    server.put("missing.asp", "", "status:404");
    platform::Internet internet(limits);
    QString error;
    EXPECT_EQ(internet.OpenURL(server.url("gbk.asp"), &error), positive);
    EXPECT_EQ(internet.OpenURL(server.url("utf8.asp"), &error), positive);
    EXPECT_EQ(internet.OpenURL(server.url("missing.asp"), &error), std::nullopt);
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(Network, DownloadWritesTheBodyAndReportsProgressUpToTheTotal)
{
    const QByteArray body = sample(300000);
    server.put("DownLoad/Read.exe", body);
    const Download d = download(server.url("DownLoad/Read.exe"));
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    EXPECT_EQ(d.written, body);
    EXPECT_EQ(d.recorder.starts, 1);
    EXPECT_EQ(d.recorder.stops, QStringList { QString() });
    // Fatal, because first() and last() below need entries to read.
    ASSERT_GE(d.recorder.progress.size(), 2);
    // The first report comes before any size is known, hence a total of 0; the last must have both
    // numbers at the body's size.
    EXPECT_EQ(d.recorder.progress.first(), std::make_tuple(0, 0, platform::BINDSTATUS_BEGINDOWNLOADDATA));
    EXPECT_EQ(d.recorder.progress.last(),
        std::make_tuple(body.size(), body.size(), platform::BINDSTATUS_ENDDOWNLOADDATA));
    qint64 previous = 0;
    for (const auto &[done, total, status] : d.recorder.progress) {
        EXPECT_GE(done, previous);
        previous = done;
    }
}

TEST_F(Network, FailuresEndTheDownloadWithAReasonAndNoErrorPageIsWritten)
{
    const QByteArray body = sample(200000);
    // Rows that give no times wait 10 seconds for data and 60 for the whole reply. The stall row
    // shortens the first to half a second. The drip row keeps it at 10, since data keeps coming
    // and only the 2 second deadline can end it.
    const struct
    {
        const char *mode;
        const char *reason;
        std::chrono::milliseconds stall = 10s;
        std::chrono::milliseconds deadline = 60s;
    } cases[] = {
        { "status:404", "" },
        { "status:500", "" },
        { "reset", "" },
        { "endless", "超过了 1048576 字节的上限" },
        { "huge", "服务器要发送 1000000000000 字节" },
        { "short", "服务器提前关闭了连接: 只发送了" },
        { "stall", "服务器 0.5 秒没有发送数据", 500ms },
        { "drip", "2 秒内没有收到完整的回答", 10s, 2s },
        { "redirect:3", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        server.put("DownLoad/Read.exe", body, c.mode);
        limits.stallTimeout = c.stall;
        limits.deadline = c.deadline;
        const Download d = download(server.url("DownLoad/Read.exe"));
        EXPECT_FALSE(d.ok);
        EXPECT_TRUE(d.error.contains(QString::fromUtf8(c.reason))) << d.error.toStdString();
        // Exactly one stop is reported, with the same text the caller gets.
        EXPECT_EQ(d.recorder.stops, QStringList { d.error });
        // Only these modes must leave the target empty. The others may break off after part of the
        // body has been written.
        if (QByteArray(c.mode).startsWith("status") || QByteArray(c.mode).startsWith("redirect")) {
            EXPECT_TRUE(d.written.isEmpty());
        }
    }
}

TEST_F(Network, RedirectsAreFollowedUpToTheLimit)
{
    const QByteArray body = sample(1000);
    server.put("DownLoad/Read.exe", body, "redirect:2");
    const Download d = download(server.url("DownLoad/Read.exe"));
    EXPECT_TRUE(d.ok) << d.error.toStdString();
    EXPECT_EQ(d.written, body);
}

TEST_F(Network, AbortEndsARunningDownload)
{
    server.put("DownLoad/Read.exe", sample(100000), "drip");
    const Download d
        = download(server.url("DownLoad/Read.exe"), [](platform::Internet &internet, Recorder &recorder) {
              // The abort comes from within a callback, while URLDownloadToFile is still running.
              // The hook refers to an Internet local to download(), so it must not be called after
              // that returns.
              recorder.onData = [&internet] { internet.abort(); };
          });
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, QStringLiteral("已取消"));
}

TEST_F(Network, TheCacheServesAgainUntilItsEntryIsRemoved)
{
    const QByteArray body = sample(5000);
    server.put("DownLoad/Read.exe", body, "cached");
    platform::Internet internet(limits);
    // All fetches go through one Internet and pass no callback, so a null callback has to be
    // accepted.
    const auto fetch = [&] {
        QByteArray written;
        QBuffer target(&written);
        target.open(QIODevice::WriteOnly);
        QString error;
        EXPECT_TRUE(internet.URLDownloadToFile(server.url("DownLoad/Read.exe"), target, nullptr, &error));
        return written;
    };
    EXPECT_EQ(fetch(), body);
    EXPECT_EQ(fetch(), body);
    // The body alone cannot show where it came from; the server's request count can.
    EXPECT_EQ(server.requests("DownLoad/Read.exe"), 1) << "the second came from the cache";
    internet.DeleteUrlCacheEntry(server.url("DownLoad/Read.exe"));
    EXPECT_EQ(fetch(), body);
    EXPECT_EQ(server.requests("DownLoad/Read.exe"), 2);
}

TEST_F(Network, HttpsNeedsAServerCertificateTheSystemTrusts)
{
    TestCertificates certificates;
    ASSERT_TRUE(certificates.made);
    LoopbackServer secure(certificates.tls.certificate, certificates.tls.key);
    ASSERT_TRUE(secure.started());
    const QByteArray body = sample(70000);
    secure.put("DownLoad/Read.exe", body);

    // This has to come before the default configuration changes below, which holds for the whole
    // process and would let this download through.
    const Download untrusted = download(secure.url("DownLoad/Read.exe"));
    EXPECT_FALSE(untrusted.ok);

    // What installing the server's certificate in the system's store would do.
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificates(certificates.tls.certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    // The same server and file again, with an Internet made after the change: trust in the
    // certificate is all that differs.
    const Download trusted = download(secure.url("DownLoad/Read.exe"));
    EXPECT_TRUE(trusted.ok) << trusted.error.toStdString();
    EXPECT_EQ(trusted.written, body);
}
