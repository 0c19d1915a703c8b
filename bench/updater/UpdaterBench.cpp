// Run with QT_QPA_PLATFORM=offscreen on a release build. Targets: a 200 MB download from the
// loopback server, with the window's progress drawn, at no less than 0.9 times curl's
// throughput on the same file in the same run; the whole update of a signed 200 MB reader
// (download, signature check, flush, rename) against curl, `openssl cms -verify` and `mv`
// doing the same; one progress bar Value assignment with its repaint under 0.2 ms at 353
// pixels; the signature check of a 50 MB file timed against `openssl cms -verify` on the same
// file.
#include <CodeSignature.h>
#include <Form1.h>
#include <LoopbackServer.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <SignatureTrailer.h>
#include <VersionNote.h>
#include <TestCertificates.h>
#include <XP_ProgressBar.h>
#include <algorithm>
#include <functional>
#include <optional>
#include <benchmark/benchmark.h>

namespace {

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(12);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

double seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

struct Turns
{
    double ours = 0; // seconds, all iterations
    double peer = 0;
};

// Times our side and the peer's once per iteration, after prepare (untimed), in alternating
// order so that neither side always meets the other's dirty pages. Each step returns whether it
// did its work; nothing when one did not.
std::optional<Turns> takeTurns(benchmark::State &state, const std::function<bool()> &prepare,
    const std::function<bool()> &ours, const std::function<bool()> &peer)
{
    const auto timed = [](const std::function<bool()> &side, double &total) {
        QElapsedTimer timer;
        timer.start();
        const bool done = side();
        total += seconds(timer);
        return done;
    };
    Turns turns;
    bool peerFirst = true;
    for (auto _ : state) {
        const bool done = prepare()
            && (peerFirst ? timed(peer, turns.peer) && timed(ours, turns.ours)
                          : timed(ours, turns.ours) && timed(peer, turns.peer));
        peerFirst = !peerFirst;
        if (!done)
            return std::nullopt;
    }
    return turns;
}

// Each iteration has curl fetch the file, and the window's DownloadFile, whose progress sets the
// bar and processes the window's events.
void BM_DownloadAgainstCurl(benchmark::State &state)
{
    constexpr qsizetype Size = 200 * 1000 * 1000;
    LoopbackServer server;
    if (!server.started())
        return state.SkipWithError("the loopback server did not start");
    server.put(QStringLiteral("DownLoad/Read.exe"), randomBytes(Size));
    const QString url = server.url(QStringLiteral("DownLoad/Read.exe"));
    QTemporaryDir folder;
    QFile settings(folder.filePath(QStringLiteral("Update.ini")));
    if (!settings.open(QIODevice::WriteOnly) || settings.write("[Update]\nMaxBytes=1000000000\n") < 0)
        return state.SkipWithError("cannot write the settings");
    settings.close();
    qputenv("SPEAKDESK_UPDATE_SETTINGS", settings.fileName().toLocal8Bit());
    updater::Form1 window;
    window.show();
    QCoreApplication::processEvents();

    const QString curlFile = folder.filePath(QStringLiteral("curl.bin"));
    QFile ourFile(folder.filePath(QStringLiteral("ours.bin")));
    const std::optional<Turns> turns = takeTurns(
        state,
        [&] { return (!QFile::exists(curlFile) || QFile::remove(curlFile)) && (!ourFile.exists() || ourFile.remove()); },
        [&] {
            ourFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
            const bool ok = window.DownloadFile(url, ourFile);
            ourFile.close();
            return ok && ourFile.size() == Size;
        },
        [&] {
            QProcess::execute(QStringLiteral("curl"), { QStringLiteral("-sf"), QStringLiteral("-o"), curlFile, url });
            return QFileInfo(curlFile).size() == Size;
        });
    if (!turns)
        return state.SkipWithError("a download failed");
    const double megabytes = double(Size) / 1e6 * double(state.iterations());
    state.counters["ours_MBps"] = megabytes / turns->ours;
    state.counters["curl_MBps"] = megabytes / turns->peer;
    state.counters["ratio"] = turns->peer / turns->ours;
}
BENCHMARK(BM_DownloadAgainstCurl)->Iterations(4)->Unit(benchmark::kSecond);

// Writes bytes to path; false when they did not all reach the file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// What a user waits for after answering 是: the window's ShowDownLoad of a signed 200 MB reader
// over the installed one, until " 更新下载完毕!". The peer does the same work on the command line:
// curl fetches the reader and its detached signature, `openssl cms -verify` checks them against
// the maker's certificate, and `mv` puts the reader in place. A dozen turns keep the ratio steady.
void BM_UpdateAgainstCurlOpenSslMove(benchmark::State &state)
{
    TestCertificates certificates;
    LoopbackServer server;
    QTemporaryDir folder;
    if (!certificates.made || !server.started())
        return state.SkipWithError("the certificates or the loopback server are missing");
    const QByteArray content
        = QByteArray(SPEAKDESK_VERSION_NOTE_PREFIX "3.0", int(sizeof SPEAKDESK_VERSION_NOTE_PREFIX "3.0"))
        + randomBytes(200 * 1000 * 1000);
    const QString signedPath = folder.filePath(QStringLiteral("signed"));
    QString error;
    if (!writeFile(signedPath, content)
        || !platform::signFile(signedPath, certificates.maker.certificatePem(), certificates.maker.keyPem(), &error))
        return state.SkipWithError("cannot sign the reader");
    QFile signedFile(signedPath);
    signedFile.open(QIODevice::ReadOnly);
    const QByteArray whole = signedFile.readAll();
    signedFile.close();
    const qint64 signatureLength = whole.size() - content.size() - platform::SignatureTrailer::Size;
    server.put(QStringLiteral("DownLoad/Read.exe"), whole);
    server.put(QStringLiteral("peer/Read"), content);
    server.put(QStringLiteral("peer/Read.der"), whole.sliced(content.size(), signatureLength));
    const QString settings = folder.filePath(QStringLiteral("Update.ini"));
    if (!writeFile(settings,
            QStringLiteral("[Update]\nServer=%1\nCertificate=%2\nMaxBytes=1000000000\n")
                .arg(server.url({}), certificates.maker.certificate)
                .toUtf8()))
        return state.SkipWithError("cannot write the settings");
    qputenv("SPEAKDESK_UPDATE_SETTINGS", settings.toLocal8Bit());
    const QByteArray installed = QByteArray(SPEAKDESK_VERSION_NOTE_PREFIX "2.0", int(sizeof SPEAKDESK_VERSION_NOTE_PREFIX "2.0"));
    const QString ourReader = folder.filePath(QStringLiteral("ours/Read"));
    const QString peerReader = folder.filePath(QStringLiteral("peer/Read"));
    QDir(folder.path()).mkpath(QStringLiteral("ours"));
    QDir(folder.path()).mkpath(QStringLiteral("peer"));
    const QString peerCommand = QStringLiteral(
        "curl -sf -o '%1.part' '%2' && curl -sf -o '%1.der' '%3' && "
        "openssl cms -verify -binary -inform DER -in '%1.der' -content '%1.part' -certfile '%4' -nointern "
        "-CAfile '%4' -partial_chain -purpose any -out /dev/null 2>/dev/null && mv '%1.part' '%1'")
                                    .arg(peerReader, server.url(QStringLiteral("peer/Read")),
                                        server.url(QStringLiteral("peer/Read.der")), certificates.maker.certificate);
    updater::Form1 window;
    window.show();
    QCoreApplication::processEvents();

    const std::optional<Turns> turns = takeTurns(
        state, [&] { return writeFile(ourReader, installed) && writeFile(peerReader, installed); },
        [&] {
            const QVariant outcome
                = window.ShowDownLoad(server.url(QStringLiteral("DownLoad/Read.exe")) + u',' + ourReader);
            return outcome == QVariant(true) && QFileInfo(ourReader).size() == whole.size();
        },
        [&] {
            const int exitCode = QProcess::execute(QStringLiteral("sh"), { QStringLiteral("-c"), peerCommand });
            return exitCode == 0 && QFileInfo(peerReader).size() == content.size();
        });
    if (!turns)
        return state.SkipWithError("an update failed");
    state.counters["ours_s"] = turns->ours / double(state.iterations());
    state.counters["peer_s"] = turns->peer / double(state.iterations());
    state.counters["ratio"] = turns->ours / turns->peer;
}
BENCHMARK(BM_UpdateAgainstCurlOpenSslMove)->Iterations(12)->Unit(benchmark::kSecond);

// The bar as the updater shows it; each iteration sets Value and repaints.
void BM_ProgressValueWithRepaint(benchmark::State &state)
{
    QWidget window;
    window.resize(378, 60);
    auto *bar = new controls::XP_ProgressBar(&window);
    bar->setGeometry(11, 20, 353, 25);
    bar->setColor(0xC56A31);
    bar->setMax(1000);
    window.show();
    QCoreApplication::processEvents();
    std::vector<double> times;
    int value = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        bar->setValue(value = (value + 7) % 1000);
        bar->repaint();
        times.push_back(double(timer.nsecsElapsed()) / 1e3);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["p99_us"] = times[times.size() * 99 / 100];
}
BENCHMARK(BM_ProgressValueWithRepaint)->Iterations(5000)->Unit(benchmark::kMicrosecond);

// Our check of a signed 50 MB file, then `openssl cms -verify` on the same content and
// signature with the same pinned certificate.
void BM_VerifyAgainstOpenSsl(benchmark::State &state)
{
    TestCertificates certificates;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Read"));
    const QByteArray content = randomBytes(50 * 1000 * 1000);
    QFile out(file);
    if (!certificates.made || !out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
        return state.SkipWithError("cannot make the file");
    out.close();
    QString error;
    const QByteArray pem = certificates.maker.certificatePem();
    if (!platform::signFile(file, pem, certificates.maker.keyPem(), &error))
        return state.SkipWithError(qPrintable(error));
    QFile signedFile(file);
    signedFile.open(QIODevice::ReadOnly);
    const QByteArray whole = signedFile.readAll();
    const qint64 signatureLength = whole.size() - content.size() - platform::SignatureTrailer::Size;
    QFile signature(folder.filePath(QStringLiteral("signature.der")));
    QFile contentFile(folder.filePath(QStringLiteral("content")));
    signature.open(QIODevice::WriteOnly);
    signature.write(whole.sliced(content.size(), signatureLength));
    signature.close();
    contentFile.open(QIODevice::WriteOnly);
    contentFile.write(content);
    contentFile.close();

    double ours = 0;
    double openssl = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const bool valid = platform::verifyCodeSignature(file, pem).valid();
        ours += seconds(timer);
        timer.start();
        const int exitCode = QProcess::execute(QStringLiteral("openssl"),
            { QStringLiteral("cms"), QStringLiteral("-verify"), QStringLiteral("-binary"),
                QStringLiteral("-inform"), QStringLiteral("DER"), QStringLiteral("-in"), signature.fileName(),
                QStringLiteral("-content"), contentFile.fileName(), QStringLiteral("-certfile"),
                certificates.maker.certificate, QStringLiteral("-nointern"), QStringLiteral("-CAfile"),
                certificates.maker.certificate, QStringLiteral("-partial_chain"), QStringLiteral("-purpose"),
                QStringLiteral("any"), QStringLiteral("-out"), QStringLiteral("/dev/null") });
        openssl += seconds(timer);
        if (!valid || exitCode != 0)
            return state.SkipWithError("a check failed");
    }
    state.counters["ours_ms"] = ours * 1000 / double(state.iterations());
    state.counters["openssl_ms"] = openssl * 1000 / double(state.iterations());
    state.counters["ratio"] = ours / openssl;
}
BENCHMARK(BM_VerifyAgainstOpenSsl)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Creating the window registers component libraries; keep them out of the user's registry.
    const QTemporaryDir scratch;
    qputenv(
        "SPEAKDESK_COMPONENT_REGISTRY", scratch.filePath(QStringLiteral("components.json")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", scratch.filePath(QStringLiteral("cache")).toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
