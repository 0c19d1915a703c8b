/*
 * Runs a copy of the updater program from the fixture's folder and compares the installed reader
 * and the leftover files before and after. The test's server decides what is offered and can stall
 * a download, which holds the child at a known point while it is killed or while a second updater
 * competes with it. That second updater is a Form1 inside the test process, so its message box is
 * answered by a hook and its label read directly. A later run with "start" has to clear what a
 * killed run left.
 */
#include "UpdaterFixture.h"

#include <CodePage.h>
#include <Form1.h>
#include <MessageBox.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

namespace {

const QString Source = QStringLiteral("DownLoad/Read.exe");

// The updater run from the fixture's program folder, as a separate process.
class Child : public UpdaterFixture
{
protected:
    void SetUp() override
    {
        // The base comes first: the copy and the reply below use its folder and server.
        UpdaterFixture::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(UPDATE_CHILD), program()));
        server.put("update/read.asp", *platform::CodePage("GBK").encode(QStringLiteral("已更新")));
    }
    QString program() const { return folder.filePath(QStringLiteral("update_child")); }

    void start(QProcess &child, const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.start(program(), arguments);
    }
    // Runs the child to its end; its reports, or its exit signal as "killed".
    QString run(const QStringList &arguments)
    {
        QProcess child;
        start(child, arguments);
        EXPECT_TRUE(child.waitForFinished(120000));
        // Qt reports a process ended by a signal as CrashExit, which is how a run killed at a step
        // becomes "killed".
        if (child.exitStatus() == QProcess::CrashExit)
            return QStringLiteral("killed");
        return QString::fromUtf8(child.readAllStandardOutput());
    }
};

} // namespace

TEST_F(Child, AgreeingToTheUpdateReplacesTheReaderInTheProgramFolder)
{
    const QByteArray offered = signedBuild("3.0");
    server.put(Source, offered);
    const QString reports = run({ "check" });
    EXPECT_TRUE(reports.contains("BOX\t检测到有更新,你是否需要马上更新？")) << reports.toStdString();
    EXPECT_TRUE(reports.contains("STATUS\t 更新下载完毕!\n")) << reports.toStdString();
    EXPECT_EQ(installed(), offered);
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(Child, KilledAtAnyStepLeavesAWholeReaderAndTheNextRunRemovesTheRest)
{
    const QByteArray old = installed();
    const QByteArray offered = signedBuild("3.0");
    // Each row holds the step to die at, the server's mode and whether the new reader is in place
    // by then. Only "replaced" expects the offered build; the three earlier steps must leave the
    // old one.
    const std::tuple<const char *, const char *, bool> steps[] = {
        { "opened", "", false },
        { "downloading", "stall", false },
        { "downloaded", "", false },
        { "replaced", "", true },
    };
    for (const auto &[step, mode, replaced] : steps) {
        SCOPED_TRACE(step);
        // Every round starts from the 2.0 reader again, because the comparison with old needs the
        // same bytes each time.
        install("2.0");
        server.put(Source, offered, mode);
        EXPECT_EQ(run({ "kill-at", step, server.url(Source) }), "killed");
        EXPECT_TRUE(installed() == (replaced ? offered : old)) << "the old or the new reader, whole";
        // The new file has a name only for the moment of its exchange with the old one.
        EXPECT_EQ(leftovers(), QStringList());
        run({ "start" });
        EXPECT_EQ(leftovers(), QStringList()) << "the next run removes what the killed one left";
        EXPECT_TRUE(installed() == (replaced ? offered : old));
    }
}

TEST_F(Child, ASecondUpdaterFailsWhileTheFirstIsReplacingTheReader)
{
    const QByteArray old = installed();
    server.put(Source, signedBuild("3.0"), "stall");
    QProcess first;
    start(first, { "check" });
    // The first updater holds the folder once it asks for the download.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests(Source) == 1; }, 60000));

    QStringList told;
    platform::setMessageBoxAnswerer([&](const platform::MessageBoxRequest &box) {
        told << box.text;
        return QMessageBox::Ok;
    });
    // The answerer holds a reference to told, so it is taken away on every way out of the test,
    // before told is destroyed.
    const auto answered = qScopeGuard([] { platform::setMessageBoxAnswerer({}); });
    updater::Form1 second;
    // The argument is a download list of one group: source and destination joined by a comma,
    // without the cache flag.
    EXPECT_EQ(second.ShowDownLoad(server.url(Source) + ',' + installedPath()), QVariant(false));
    const auto *status = second.findChild<QLabel *>("Label1");
    EXPECT_EQ(status->text(), QStringLiteral("更新失败!\r\n"));
    EXPECT_TRUE(status->toolTip().contains(QStringLiteral("另一个更新程序正在更新这个文件夹")))
        << status->toolTip().toStdString();
    // The single request is the first updater's own, counted before the second one began.
    EXPECT_EQ(server.requests(Source), 1) << "the second updater downloads nothing";
    EXPECT_EQ(told, QStringList { QStringLiteral("无法更新朗读程序：另一个更新程序正在更新这个文件夹") });

    // The download was still stalled, so nothing has been exchanged and the old reader must be
    // intact.
    first.kill();
    first.waitForFinished();
    EXPECT_TRUE(installed() == old);
    run({ "start" });
    EXPECT_EQ(leftovers(), QStringList());
}
