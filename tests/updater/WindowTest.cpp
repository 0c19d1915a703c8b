/*
 * Drives the updater's window against a loopback server and checks what a person would see, what
 * the server was asked for and what lies in the program folder afterwards. A test offers a reply,
 * calls ShowDownLoad or clicks a button, then reads the status line, its tooltip and the recorded
 * message boxes. The window is made on first use and dropped by reopen, so settings and
 * environment can be changed before it exists. The download tests share one rule: the installed
 * reader is either replaced by a signed, newer build or left byte for byte as it was.
 */
#include "UpdaterFixture.h"

#include <CodePage.h>
#include <FileSizeLimit.h>
#include <Form1.h>
#include <MessageBox.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <SignatureTrailer.h>
#include <XP_ProgressBar.h>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vxForms.h>
#include <vxbutton.h>

using updater::Form1;

namespace {

const QString Done = QStringLiteral(" 更新下载完毕!");
const QString Failed = QStringLiteral("更新失败!\r\n");
const QString Source = QStringLiteral("DownLoad/Read.exe");

// Answers every box with No (never Yes here: that would replace the build's own reader) and
// keeps what it showed.
struct Boxes
{
    Boxes()
    {
        // The answerer keeps a pointer to this object, so a Boxes must stay where it is while it
        // is set; the destructor takes it away again.
        platform::setMessageBoxAnswerer([this](const platform::MessageBoxRequest &box) {
            shown.append(box);
            return box.buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
        });
    }
    ~Boxes() { platform::setMessageBoxAnswerer({}); }
    QList<platform::MessageBoxRequest> shown;
};

class Window : public UpdaterFixture
{
protected:
    Form1 &form()
    {
        if (!window)
            window = std::make_unique<Form1>();
        return *window;
    }
    void reopen() { window.reset(); }
    template <typename T = QWidget> T *control(const char *name)
    {
        // A name that is unknown, or known with another type, gives null, so both must match the
        // form's.
        return form().findChild<T *>(QLatin1String(name));
    }
    QString status() { return control<QLabel>("Label1")->text(); }
    std::string reason() { return control<QLabel>("Label1")->toolTip().toStdString(); }
    controls::XP_ProgressBar *bar() { return control<controls::XP_ProgressBar>("ProgressBar1"); }

    // The list the update check makes, for this folder.
    QVariant replaceReader() { return form().ShowDownLoad(server.url(Source) + ',' + installedPath()); }

    std::unique_ptr<Form1> window;
    Boxes boxes;
};

void flip(QByteArray &bytes, qsizetype offset)
{
    bytes[offset < 0 ? bytes.size() + offset : offset] ^= 0x01;
}

} // namespace

TEST_F(Window, OpensIdleWithItsControlsAndRegistersTheComponents)
{
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    EXPECT_EQ(form().windowTitle(), QStringLiteral("在线更新"));
    EXPECT_EQ(status(), QStringLiteral("在线更新程序"));
    EXPECT_EQ(bar()->Value(), 0);
    EXPECT_EQ(bar()->Color(), 0xC56A31u);
    EXPECT_EQ(bar()->size(), QSize(353, 25));
    const auto *frame = control<controls::vxForms>("vxForms1");
    EXPECT_EQ(frame->ThemeColor(), 0);
    EXPECT_FALSE(frame->MaxButton());
    EXPECT_FALSE(frame->MinButton());
    EXPECT_TRUE(frame->CloseButton());
    for (const auto &[name, caption] :
        { std::pair { "Update", "检查更新" }, std::pair { "vxbutton2", "退出" } }) {
        const auto *button = control<controls::vxbutton>(name);
        EXPECT_EQ(button->Caption(), QString::fromUtf8(caption));
        // Style 13 where the desktop has a style of its own, else style 2.
        EXPECT_TRUE(button->ButtonStyle() == 13 || button->ButtonStyle() == 2) << button->ButtonStyle();
        EXPECT_EQ(button->font().family(), QStringLiteral("Tahoma"));
        EXPECT_EQ(button->font().pointSizeF(), 8.25);
    }
    const auto *link = control<QLabel>("Label2");
    EXPECT_EQ(link->text(), QStringLiteral("点击此处"));
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(control<QLabel>("Label3")->text(), QStringLiteral("下载最新版"));
    // The dictionary control was registered as the window was created.
    QFile registry(scratch.filePath("components.json"));
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(registry.readAll().contains("Wordvault.ocx"));
}

TEST_F(Window, ASignedNewerBuildReplacesTheReader)
{
    const QByteArray offered = signedBuild("3.0");
    server.put(Source, offered);
    // The server sends bytes without permissions, so the execute bits can only come from the file
    // being replaced.
    QFile::setPermissions(installedPath(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther);
    EXPECT_EQ(replaceReader(), QVariant(true));
    EXPECT_EQ(status(), Done);
    EXPECT_EQ(installed(), offered);
    EXPECT_TRUE(QFileInfo(installedPath()).isExecutable())
        << "the new reader keeps the old one's permissions";
    EXPECT_EQ(leftovers(), QStringList());
    // The bar counts in bytes here: its maximum is the size of the whole signed file, and it ends
    // full.
    EXPECT_EQ(bar()->Max(), offered.size());
    EXPECT_EQ(bar()->Value(), offered.size());
}

TEST_F(Window, EveryRefusedOrFailedDownloadLeavesTheInstalledReaderIntact)
{
    TestCertificates &c = *certificates;
    struct Case
    {
        const char *name;
        std::function<void()> serve;
        const char *reason;
    };
    const QByteArray good = signedBuild("3.0");
    // Returns a closure that runs when its row's turn comes, so the bytes are copied into it. It
    // rewrites the settings each time, so one row's limits do not reach the next.
    const auto serve
        = [this](const QByteArray &bytes, const QString &mode = {}, const QString &settings = {}) {
              return [this, bytes, mode, settings] {
                  server.put(Source, bytes, mode);
                  writeSettings(settings);
              };
          };
    QByteArray flipped = good;
    flip(flipped, 200);
    QByteArray damagedTrailer = good;
    damagedTrailer.chop(16);
    // The trailer now claims every byte ahead of it, program included, which leaves nothing for
    // the other part. The size is read before the trailer is appended.
    damagedTrailer += platform::SignatureTrailer { damagedTrailer.size() }.bytes();
    QByteArray noTrailer = good;
    noTrailer.chop(16);
    // Each reason is matched as a part of the tooltip's text. A replayed 1.0 and the installed 2.0
    // itself both fail the version check, as only a higher number counts as newer. The build
    // without a version is altered before signing, to a marker of the same length, so its
    // signature is good and the version alone is missed. Limits are lowered per row, to 0.5
    // seconds for a stall and 1.5 for the deadline, so the waits stay short.
    const Case cases[] = {
        { "a flipped byte", serve(flipped), "签名未通过检查: 签名与文件内容不符" },
        { "a damaged trailer", serve(damagedTrailer), "签名未通过检查: 文件的签名已损坏" },
        { "a missing trailer", serve(noTrailer), "文件没有签名" },
        { "no signature", serve(build("3.0")), "文件没有签名" },
        { "an older signed build replayed", serve(signedBuild("1.0")),
            "下载的版本 1.0 不比已安装的版本 2.0 新" },
        { "the installed build again", serve(signedBuild("2.0")), "不比已安装的版本 2.0 新" },
        { "a signed build without a version",
            serve(signedBytes(build("3.0").replace("SPEAKDESK-VERSION:", "SPEAKDESK-VERSIOX:"))),
            "签名的程序没有版本号" },
        { "the maker's CA without the code-signing purpose",
            [&] {
                // The CA is pinned as well, so the signer matches and the missing purpose alone is
                // left to refuse it.
                server.put(Source, signedBy("3.0", c.ca));
                writeSettings({}, &c.ca);
            },
            "发行者的证书不能用于代码签名" },
        { "another certificate of the maker's CA", serve(signedBy("3.0", c.sibling)), "签名未通过检查" },
        { "another certificate with the same subject", serve(signedBy("3.0", c.impostor)), "签名未通过检查" },
        { "a signer embedded only in the signature", serve(signedBy("3.0", c.stranger)), "签名未通过检查" },
        { "an endless body", serve(good, "endless", "MaxBytes=1000000\n"), "超过了 1000000 字节的上限" },
        { "a wrong Content-Length", serve(good, "short"), "服务器提前关闭了连接: 只发送了" },
        { "a Content-Length beyond the limit", serve(good, "huge"), "服务器要发送 1000000000000 字节" },
        { "a stalled server", serve(good, "stall", "StallSeconds=0.5\n"), "服务器 0.5 秒没有发送数据" },
        { "a server too slow for the deadline", serve(good, "drip", "DeadlineSeconds=1.5\n"),
            "1.5 秒内没有收到完整的回答" },
        { "404", serve(good, "status:404"), "服务器回答 HTTP 状态 404" },
        { "500", serve(good, "status:500"), "服务器回答 HTTP 状态 500" },
        { "a connection reset", serve(good, "reset"), "" },
    };
    const QByteArray before = installed();
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        test.serve();
        // The settings are written before the window is made again, so the new window works with
        // this row's values.
        reopen();
        boxes.shown.clear();
        EXPECT_EQ(replaceReader(), QVariant(false));
        EXPECT_EQ(status(), Failed);
        EXPECT_NE(reason().find(test.reason), std::string::npos) << reason();
        // The reason is told in a box as well: a tooltip alone goes unseen.
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].title, QStringLiteral("更新失败"));
        EXPECT_EQ(
            boxes.shown[0].text, QStringLiteral("无法更新朗读程序：") + QString::fromStdString(reason()));
        EXPECT_TRUE(installed() == before) << "the installed reader stays";
        EXPECT_EQ(leftovers(), QStringList());
    }
}

TEST_F(Window, AFullDiskFailsAndLeavesNoTemporaryFile)
{
    // A signed build far larger than the room left.
    const QByteArray big = signedBuild("3.0", QByteArray(3 << 20, 'p'));
    // Signed before the disk or the file size is limited, as the signing writes a file of this
    // size too. The padding alone is 3 MiB, against 2 MiB of disk or a 1 MiB limit.
    server.put(Source, big);
    const QByteArray before = installed();
    QTemporaryDir small;
    // Root alone may not be enough, for instance in a container, so mount's own result decides
    // which branch runs.
    const bool mounted = geteuid() == 0
        && mount("tmpfs", QFile::encodeName(small.path()).constData(), "tmpfs", 0, "size=2m") == 0;
    if (mounted) {
        // A real full disk: the program folder is a file system of 2 MiB.
        const QString reader = QDir(small.path()).filePath(QStringLiteral("Read"));
        ASSERT_TRUE(QFile::copy(installedPath(), reader));
        EXPECT_EQ(form().ShowDownLoad(server.url(Source) + ',' + reader), QVariant(false));
        EXPECT_NE(reason().find("磁盘已满"), std::string::npos) << reason();
        QFile copy(reader);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_TRUE(copy.readAll() == before);
        EXPECT_EQ(QDir(small.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "Read" });
        // copy still has a file open there, so a plain umount would be refused as busy; MNT_DETACH
        // takes the folder out of the tree at once and frees it when the last use ends.
        umount2(QFile::encodeName(small.path()).constData(), MNT_DETACH);
    } else {
        // Without the right to mount, the kernel's file size limit fails the writes the same way.
        FileSizeLimit limit(1 << 20);
        EXPECT_EQ(replaceReader(), QVariant(false));
        EXPECT_NE(reason().find("无法写入下载的文件"), std::string::npos) << reason();
        EXPECT_TRUE(installed() == before);
        EXPECT_EQ(leftovers(), QStringList());
    }
    EXPECT_EQ(status(), Failed);
}

TEST_F(Window, AReaderRunningWhileReplacedGoesOnAndTheNextStartRunsTheNewBuild)
{
    QProcess running;
    running.start(installedPath(), {});
    ASSERT_TRUE(running.waitForReadyRead(30000));
    EXPECT_EQ(running.readLine().trimmed(), "Read 2.0");
    server.put(Source, signedBuild("3.0"));
    // The build has to arrive as a new file under the old name: the running process keeps the old
    // file, which the kernel would not let be opened for writing while it runs.
    EXPECT_EQ(replaceReader(), QVariant(true));
    running.write("again\n");
    ASSERT_TRUE(running.waitForReadyRead(30000));
    EXPECT_EQ(running.readLine().trimmed(), "Read 2.0") << "the running reader goes on";
    running.closeWriteChannel();
    EXPECT_TRUE(running.waitForFinished(30000));
    QProcess next;
    next.start(installedPath(), {});
    next.closeWriteChannel();
    ASSERT_TRUE(next.waitForFinished(30000));
    EXPECT_EQ(next.readAll().trimmed(), "Read 3.0");
}

TEST_F(Window, ATemporaryNameSetUpAsALinkIsNeverWrittenThrough)
{
    QTemporaryDir elsewhere;
    const QString victim = QDir(elsewhere.path()).filePath("victim");
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    // The updater runs inside this process, so its process number is known. Links are laid under
    // the bare name and the one ending in -1, which a predictable temporary name would hit and
    // write through to victim.
    const QString prefix
        = folder.filePath(".Read.new-") + QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(QFile::link(victim, prefix));
    ASSERT_TRUE(QFile::link(victim, prefix + "-1"));
    const QByteArray offered = signedBuild("3.0");
    server.put(Source, offered);
    EXPECT_EQ(replaceReader(), QVariant(true)) << reason();
    EXPECT_EQ(installed(), offered);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep me");
    // The planted links match the searched pattern too, so they have to be gone as well.
    EXPECT_EQ(leftovers(), QStringList());
}

// Another program with write access to the program folder puts a file of its own in place of
// every temporary file of the updater that looks complete, the moment the updater creates, links
// or closes it.
class Swapper
{
public:
    Swapper(const QString &folder, const QByteArray &intruder)
        : folder(QFile::encodeName(folder))
        , intruder(intruder)
        , watch(inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        // The watch is set before the thread starts and before the constructor returns, so the
        // events of an update started next are not missed.
        inotify_add_watch(watch, this->folder.constData(), IN_CREATE | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE);
        thread = std::thread([this] { run(); });
    }
    ~Swapper()
    {
        stop = true;
        // Joined before the close, as the thread still polls this descriptor. It looks at stop
        // again after each wait of at most 20 ms.
        thread.join();
        ::close(watch);
    }
    int swaps() const { return swapped; }

private:
    void run()
    {
        // inotify_event is read straight out of this buffer, so it needs that type's alignment.
        alignas(inotify_event) char events[4096];
        pollfd wait { watch, POLLIN, 0 };
        while (!stop) {
            if (::poll(&wait, 1, 20) <= 0)
                continue;
            const ssize_t length = ::read(watch, events, sizeof events);
            for (ssize_t at = 0; at < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(events + at);
                // Records vary in length: the 16-byte header is followed by len bytes of name,
                // padded with zeros. For .Read.new-1234, 14 characters, len is 16 and the next
                // record starts 32 bytes on.
                at += ssize_t(sizeof(inotify_event) + event->len);
                // Events about the folder itself have no name. The staged .intruder does not match
                // the prefix, so the thread's own writes set off no further swap.
                if (event->len > 0 && QByteArray(event->name).startsWith(".Read.new-"))
                    swap(folder + '/' + QByteArray(event->name));
            }
        }
    }
    void swap(const QByteArray &target)
    {
        struct stat info;
        // An empty file is one the updater has written nothing to yet; the swap waits for a later
        // event. A file already gone is passed over.
        if (::stat(target.constData(), &info) != 0 || info.st_size == 0)
            return;
        const QByteArray staged = folder + "/.intruder";
        QFile file(QFile::decodeName(staged));
        // An exchange, never a rename: a name the updater removed meanwhile is not made again.
        if (file.open(QIODevice::WriteOnly) && file.write(intruder) == intruder.size()) {
            // Closed first so that the whole intruder is in the file when the names change places;
            // the updater's own file then lies under .intruder.
            file.close();
            if (::renameat2(AT_FDCWD, staged.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0)
                ++swapped;
        }
    }

    const QByteArray folder;
    const QByteArray intruder;
    const int watch;
    std::atomic<bool> stop = false;
    std::atomic<int> swapped = 0;
    std::thread thread;
};

// The file checked is the file installed: whenever the race goes, the reader ends up as the old
// build or the signed new one, never as the intruder's file, and the window says which.
TEST_F(Window, AFileSwappedInDuringTheUpdateIsNeverInstalled)
{
    const QByteArray offered = signedBuild("3.0");
    // Unsigned, and newer than anything: what a check by name would take for the new reader.
    const QByteArray intruder = build("3.0").replace("SPEAKDESK-VERSION:3.0", "SPEAKDESK-VERSION:9.0");
    server.put(Source, offered);
    int swaps = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        SCOPED_TRACE(attempt);
        // Puts 2.0 back: after a successful round Read is 3.0, and the same offer would be refused
        // as not newer.
        install("2.0");
        const QByteArray old = installed();
        reopen();
        {
            const Swapper swapper(folder.path(), intruder);
            const QVariant outcome = replaceReader();
            swaps += swapper.swaps();
            EXPECT_TRUE(installed() == (outcome.toBool() ? offered : old)) << reason();
            EXPECT_EQ(status(), outcome.toBool() ? Done : Failed);
        }
        // The swapper's thread has ended with the scope above, so nothing changes the folder
        // during these checks.
        EXPECT_FALSE(installed() == intruder);
        QFile::remove(folder.filePath(".intruder"));
        EXPECT_EQ(leftovers(), QStringList());
    }
    // Recorded, not asserted: how often a swap hits depends on timing.
    RecordProperty("swaps", swaps);
}

TEST_F(Window, ListsOfSixFourAndNoFieldsDownloadTwiceOnceAndNever)
{
    const QByteArray offered = signedBuild("3.0");
    server.put("a/Read.exe", offered);
    server.put("b/Read.exe", offered);
    const QString a = server.url("a/Read.exe");
    const QString b = server.url("b/Read.exe");
    const QString toA = folder.filePath("A");
    const QString toB = folder.filePath("B");

    // No field means no group: the result is an invalid QVariant, neither true nor false.
    EXPECT_EQ(form().ShowDownLoad(""), QVariant());
    EXPECT_EQ(status(), QStringLiteral("在线更新程序")) << "an empty list changes nothing";

    // A group is address, destination and cache flag, so six fields make two groups.
    EXPECT_EQ(form().ShowDownLoad(QStringList { a, toA, "0", b, toB, "0" }.join(',')), QVariant(true));
    EXPECT_EQ(server.requests("a/Read.exe"), 1);
    EXPECT_EQ(server.requests("b/Read.exe"), 1);
    EXPECT_TRUE(QFile::exists(toA) && QFile::exists(toB));

    // A holds 3.0 by now, and the same build would be refused as not newer. The counts below go on
    // from the first list: 1 + 1 = 2 for a, still 1 for b.
    QFile::remove(toA);
    EXPECT_EQ(form().ShowDownLoad(QStringList { a, toA, "0", b }.join(',')), QVariant(true));
    EXPECT_EQ(server.requests("a/Read.exe"), 2);
    EXPECT_EQ(server.requests("b/Read.exe"), 1) << "the fourth field is ignored";
}

TEST_F(Window, TheLastGroupDecidesTheOutcome)
{
    server.put("good/Read.exe", signedBuild("3.0"));
    server.put("bad/Read.exe", build("3.0"));
    // Five fields: the second group lacks only its flag and is still run, unlike the lone fourth
    // field above. Its build is unsigned, so the whole call fails although the first group has
    // already installed A.
    const QString list = QStringList { server.url("good/Read.exe"), folder.filePath("A"), "",
        server.url("bad/Read.exe"), folder.filePath("B") }
                             .join(',');
    EXPECT_EQ(form().ShowDownLoad(list), QVariant(false));
    EXPECT_EQ(status(), Failed);
    EXPECT_TRUE(QFile::exists(folder.filePath("A")));
    EXPECT_FALSE(QFile::exists(folder.filePath("B")));
}

TEST_F(Window, OnlyACacheFlagOfExactlyOnePurgesTheCachedCopy)
{
    server.put(Source, signedBuild("3.0"), "cached");
    const QString url = server.url(Source);
    int destination = 0;
    const auto download = [&](const QString &flag) {
        // Each download goes to a new name, 1 to 4, so the version check finds no installed build
        // to compare with.
        const QString list = url + ',' + folder.filePath(QString::number(++destination)) + flag;
        EXPECT_EQ(form().ShowDownLoad(list), QVariant(true)) << reason();
        return server.requests(Source);
    };
    EXPECT_EQ(download(""), 1);
    EXPECT_EQ(download(",0"), 1) << "served from the cache";
    EXPECT_EQ(download(", 1"), 1) << "\" 1\" is not \"1\"";
    EXPECT_EQ(download(",1"), 2) << "the cached copy was removed first";
}

TEST_F(Window, ProgressWithoutAKnownTotalLeavesTheBarUntouched)
{
    server.put(Source, signedBuild("3.0"), "nolength");
    EXPECT_EQ(replaceReader(), QVariant(true)) << reason();
    EXPECT_EQ(bar()->Max(), 100);
    EXPECT_EQ(bar()->Value(), 0);
}

TEST_F(Window, TheWindowTakesClicksDuringADownloadAndClosingEndsIt)
{
    server.put(Source, signedBuild("3.0"), "drip");
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    bool checkedWhileRunning = false;
    QTimer click;
    click.setInterval(20);
    // This can only fire because ShowDownLoad runs the event loop while it waits; the click comes
    // from inside the call further down.
    QObject::connect(&click, &QTimer::timeout, [&] {
        // The bar counts bytes, so a value of 20 shows that the transfer has begun.
        if (bar()->Value() < 20)
            return;
        click.stop();
        checkedWhileRunning = !control("Update")->isEnabled();
        QTest::mouseClick(control("vxbutton2"), Qt::LeftButton);
    });
    click.start();
    EXPECT_EQ(replaceReader(), QVariant(false));
    EXPECT_TRUE(checkedWhileRunning) << "no second check while a download runs";
    EXPECT_EQ(reason(), "已取消");
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(leftovers(), QStringList());
    // Closing only hides the window, so its controls can still be read; the check is allowed again
    // once the download has ended.
    EXPECT_TRUE(control("Update")->isEnabled());
}

TEST_F(Window, TheCheckAsksBeforeAnyDownload)
{
    // The server's reply is GBK text, so the expected word has to be sent in that encoding.
    const auto gbk = [](const QString &text) { return *platform::CodePage("GBK").encode(text); };
    struct Case
    {
        const char *name;
        std::function<void()> serve;
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };
    // Spaces around the word are dropped before comparing, a line break is not: \r\n after it
    // reads as no update.
    const Case cases[] = {
        { "spaces around the reply", [&] { server.put("update/read.asp", gbk("  已更新 ")); },
            QMessageBox::Question, "程序更新", "检测到有更新,你是否需要马上更新？" },
        { "a line break after it", [&] { server.put("update/read.asp", gbk("已更新\r\n")); },
            QMessageBox::Warning, "提示", "对不起，暂时还没有更新！" },
        { "an empty reply", [&] { server.put("update/read.asp", ""); }, QMessageBox::Warning, "提示",
            "对不起，暂时还没有更新！" },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        boxes.shown.clear();
        test.serve();
        QTest::mouseClick(control("Update"), Qt::LeftButton);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].icon, test.icon);
        EXPECT_EQ(boxes.shown[0].title, test.title);
        EXPECT_EQ(boxes.shown[0].text, test.text);
        const auto expectedButtons = test.icon == QMessageBox::Question
            ? QMessageBox::Yes | QMessageBox::No
            : QMessageBox::StandardButtons(QMessageBox::Ok);
        EXPECT_EQ(boxes.shown[0].buttons, expectedButtons);
    }
    EXPECT_EQ(server.requests(Source), 0) << "No downloads nothing";
    EXPECT_EQ(server.requests("update/read.asp"), 3);
}

// What went wrong is said in Chinese, and the line ends inside the window: what does not fit is
// in its tooltip.
TEST_F(Window, AFailedCheckSaysWhyOnTheStatusLineWithinTheWindow)
{
    const struct
    {
        const char *name;
        QByteArray mode;
        QString settings;
        QString says;
    } cases[] = {
        { "an error status", "status:500", {}, "服务器回答 HTTP 状态 500" },
        // The check's reply is a word: 64 KiB is plenty, and the download's limit is no cap for it.
        { "an endless reply", "endless", {}, "服务器发送的数据超过了 65536 字节的上限" },
        { "a reply announcing 10^12 bytes", "huge", {},
            "服务器要发送 1000000000000 字节，超过了 65536 字节的上限" },
        { "a limit that is no number", {}, "MaxRedirects=nan\n", "MaxRedirects=nan 不是 0 到 20 之间的数" },
        { "a closed port", {}, "Server=http://127.0.0.1:9/\n", "服务器拒绝了连接" },
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        server.put("update/read.asp", QByteArray(100, 'w'), QString::fromLatin1(test.mode));
        // These lines follow the fixture's own, so for the closed port the second Server entry
        // replaces the first.
        writeSettings(test.settings);
        reopen();
        form().show();
        QTest::mouseClick(control("Update"), Qt::LeftButton);
        const auto *line = control<QLabel>("Label1");
        // The tooltip is filled only when the text had to be shortened, so otherwise the status
        // line is the whole message.
        const QString whole = line->toolTip().isEmpty() ? status() : line->toolTip();
        EXPECT_TRUE(status().startsWith(QStringLiteral("检查更新失败: "))) << status().toStdString();
        EXPECT_TRUE(whole.contains(test.says)) << whole.toStdString();
        // The right margin must be at least the left one: a label at x 10 in a frame 400 wide may
        // reach 390.
        EXPECT_LE(line->geometry().right(), control("vxForms1")->width() - line->x())
            << "nothing cut at the edge";
        // The list is never cleared, so this covers the earlier rows too: a failed check, unlike a
        // failed download, shows no box.
        EXPECT_TRUE(boxes.shown.isEmpty());
    }
}

// A fresh install has no Update.ini: the check asks the default server (overridden here as an
// administrator may), and without the maker's certificate no download starts.
TEST_F(Window, AFreshInstallChecksWithoutSettingsButDownloadsNothingWithoutACertificate)
{
    QFile::remove(settingsFile());
    qputenv("SPEAKDESK_UPDATE_SERVER", server.url({}).toLocal8Bit());
    // The environment belongs to the process, so the guard takes the variable back even when an
    // ASSERT leaves the test early.
    const auto forget = qScopeGuard([] { qunsetenv("SPEAKDESK_UPDATE_SERVER"); });
    server.put("update/read.asp", *platform::CodePage("GBK").encode(QStringLiteral("已更新")));
    server.put(Source, signedBuild("3.0"));
    const QByteArray before = installed();

    // control makes the window here for the first time, after the settings are gone and the
    // variable is set.
    QTest::mouseClick(control("Update"), Qt::LeftButton);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("检测到有更新,你是否需要马上更新？"));
    EXPECT_EQ(server.requests("update/read.asp"), 1);

    EXPECT_EQ(replaceReader(), QVariant(false));
    EXPECT_EQ(status(), Failed);
    EXPECT_NE(reason().find("没有设置发行者的证书"), std::string::npos) << reason();
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[1].title, QStringLiteral("更新失败"));
    EXPECT_EQ(server.requests(Source), 0) << "refused before downloading";
    EXPECT_TRUE(installed() == before);
}

TEST_F(Window, ExitDoubleClickOnTheBackgroundAndTheFrameCloseTheWindow)
{
    const auto shown = [this] {
        reopen();
        form().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form()));
    };
    const auto frame = [this] { return control<controls::vxForms>("vxForms1"); };

    shown();
    QTest::mouseClick(control("vxbutton2"), Qt::LeftButton);
    EXPECT_FALSE(form().isVisible()) << "退出";

    shown();
    const QPoint titleBar(40, frame()->TitleHeight() / 2);
    // A double click reaches a widget as a press and release followed by the double-click event,
    // so all are sent.
    QTest::mousePress(frame(), Qt::LeftButton, {}, titleBar);
    QTest::mouseRelease(frame(), Qt::LeftButton, {}, titleBar);
    QTest::mouseDClick(frame(), Qt::LeftButton, {}, titleBar);
    EXPECT_TRUE(form().isVisible()) << "a double click on the title bar is not on the background";
    const QPoint background(300, frame()->height() - 10);
    QTest::mousePress(frame(), Qt::LeftButton, {}, background);
    QTest::mouseRelease(frame(), Qt::LeftButton, {}, background);
    QTest::mouseDClick(frame(), Qt::LeftButton, {}, background);
    EXPECT_FALSE(form().isVisible()) << "a double click on the background";

    shown();
    const QPoint close = frame()->captionButtonRect(0).center();
    QTest::mouseMove(frame(), close);
    QTest::mousePress(frame(), Qt::LeftButton, {}, close);
    QTest::mouseRelease(frame(), Qt::LeftButton, {}, close);
    EXPECT_FALSE(form().isVisible()) << "the frame's close button";
}
