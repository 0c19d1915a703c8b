#include "UpdaterFixture.h"

#include <CodePage.h>
#include <FileSizeLimit.h>
#include <Form1.h>
#include <MessageBox.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <SignatureTrailer.h>
#include <XP_ProgressBar.h>
#include <functional>
#include <memory>
#include <sys/mount.h>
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
    QFile::setPermissions(installedPath(),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::ExeOther);
    EXPECT_EQ(replaceReader(), QVariant(true));
    EXPECT_EQ(status(), Done);
    EXPECT_EQ(installed(), offered);
    EXPECT_TRUE(QFileInfo(installedPath()).isExecutable())
        << "the new reader keeps the old one's permissions";
    EXPECT_EQ(leftovers(), QStringList());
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
    damagedTrailer += platform::SignatureTrailer { damagedTrailer.size() }.bytes();
    QByteArray noTrailer = good;
    noTrailer.chop(16);
    const Case cases[] = {
        { "a flipped byte", serve(flipped), "signature refused" },
        { "a damaged trailer", serve(damagedTrailer), "signature refused" },
        { "a missing trailer", serve(noTrailer), "no signature" },
        { "no signature", serve(build("3.0")), "no signature" },
        { "an older signed build replayed", serve(signedBuild("1.0")), "not newer than the installed 2.0" },
        { "the installed build again", serve(signedBuild("2.0")), "not newer" },
        { "a signed build without a version",
            serve(signedBytes(build("3.0").replace("SPEAKDESK-VERSION:", "SPEAKDESK-VERSIOX:"))),
            "carries no version" },
        { "the maker's CA without the code-signing purpose",
            [&] {
                server.put(Source, signedBy("3.0", c.ca));
                writeSettings({}, &c.ca);
            },
            "not for code signing" },
        { "another certificate of the maker's CA", serve(signedBy("3.0", c.sibling)), "signature refused" },
        { "another certificate with the same subject", serve(signedBy("3.0", c.impostor)),
            "signature refused" },
        { "a signer embedded only in the signature", serve(signedBy("3.0", c.stranger)),
            "signature refused" },
        { "an endless body", serve(good, "endless", "MaxBytes=1000000\n"), "larger than the limit" },
        { "a wrong Content-Length", serve(good, "short"), "" },
        { "a Content-Length beyond the limit", serve(good, "huge"), "larger than the limit" },
        { "a stalled server", serve(good, "stall", "StallSeconds=0.5\n"), "no data for 0.5 s" },
        { "a server too slow for the deadline", serve(good, "drip", "DeadlineSeconds=1.5\n"),
            "no complete reply within 1.5 s" },
        { "404", serve(good, "status:404"), "" },
        { "500", serve(good, "status:500"), "" },
        { "a connection reset", serve(good, "reset"), "" },
    };
    const QByteArray before = installed();
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        test.serve();
        reopen();
        EXPECT_EQ(replaceReader(), QVariant(false));
        EXPECT_EQ(status(), Failed);
        EXPECT_NE(reason().find(test.reason), std::string::npos) << reason();
        EXPECT_TRUE(installed() == before) << "the installed reader stays";
        EXPECT_EQ(leftovers(), QStringList());
    }
}

TEST_F(Window, AFullDiskFailsAndLeavesNoTemporaryFile)
{
    // A signed build far larger than the room left.
    const QByteArray big = signedBuild("3.0", QByteArray(3 << 20, 'p'));
    server.put(Source, big);
    const QByteArray before = installed();
    QTemporaryDir small;
    const bool mounted = geteuid() == 0
        && mount("tmpfs", QFile::encodeName(small.path()).constData(), "tmpfs", 0, "size=2m") == 0;
    if (mounted) {
        // A real full disk: the program folder is a file system of 2 MiB.
        const QString reader = QDir(small.path()).filePath(QStringLiteral("Read"));
        ASSERT_TRUE(QFile::copy(installedPath(), reader));
        EXPECT_EQ(form().ShowDownLoad(server.url(Source) + ',' + reader), QVariant(false));
        EXPECT_NE(reason().find("No space left"), std::string::npos) << reason();
        QFile copy(reader);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_TRUE(copy.readAll() == before);
        EXPECT_EQ(QDir(small.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "Read" });
        umount2(QFile::encodeName(small.path()).constData(), MNT_DETACH);
    } else {
        // Without the right to mount, the kernel's file size limit fails the writes the same way.
        FileSizeLimit limit(1 << 20);
        EXPECT_EQ(replaceReader(), QVariant(false));
        EXPECT_NE(reason().find("cannot write the download"), std::string::npos) << reason();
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
    EXPECT_EQ(leftovers(), QStringList());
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

    EXPECT_EQ(form().ShowDownLoad(""), QVariant());
    EXPECT_EQ(status(), QStringLiteral("在线更新程序")) << "an empty list changes nothing";

    EXPECT_EQ(form().ShowDownLoad(QStringList { a, toA, "0", b, toB, "0" }.join(',')), QVariant(true));
    EXPECT_EQ(server.requests("a/Read.exe"), 1);
    EXPECT_EQ(server.requests("b/Read.exe"), 1);
    EXPECT_TRUE(QFile::exists(toA) && QFile::exists(toB));

    QFile::remove(toA);
    EXPECT_EQ(form().ShowDownLoad(QStringList { a, toA, "0", b }.join(',')), QVariant(true));
    EXPECT_EQ(server.requests("a/Read.exe"), 2);
    EXPECT_EQ(server.requests("b/Read.exe"), 1) << "the fourth field is ignored";
}

TEST_F(Window, TheLastGroupDecidesTheOutcome)
{
    server.put("good/Read.exe", signedBuild("3.0"));
    server.put("bad/Read.exe", build("3.0"));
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
    QObject::connect(&click, &QTimer::timeout, [&] {
        if (bar()->Value() < 20)
            return;
        click.stop();
        checkedWhileRunning = !control("Update")->isEnabled();
        QTest::mouseClick(control("vxbutton2"), Qt::LeftButton);
    });
    click.start();
    EXPECT_EQ(replaceReader(), QVariant(false));
    EXPECT_TRUE(checkedWhileRunning) << "no second check while a download runs";
    EXPECT_EQ(reason(), "cancelled");
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_TRUE(control("Update")->isEnabled());
}

TEST_F(Window, TheCheckAsksBeforeAnyDownload)
{
    const auto gbk = [](const QString &text) { return *platform::CodePage("GBK").encode(text); };
    struct Case
    {
        const char *name;
        std::function<void()> serve;
        QMessageBox::Icon icon;
        QString title;
        QString text;
    };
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

TEST_F(Window, AFailedCheckSaysSoOnTheStatusLine)
{
    server.put("update/read.asp", "", "status:500");
    QTest::mouseClick(control("Update"), Qt::LeftButton);
    EXPECT_TRUE(status().startsWith(QStringLiteral("检查更新失败: "))) << status().toStdString();
    EXPECT_TRUE(boxes.shown.isEmpty());

    QFile::remove(settingsFile());
    reopen();
    QTest::mouseClick(control("Update"), Qt::LeftButton);
    EXPECT_TRUE(status().contains("no settings file")) << status().toStdString();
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
