#include "UpdaterFixture.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <XDesktop.h>

namespace {

// The updater as a program of its own on the X display, clicked with the real pointer: its
// input comes through the window system, as a person's does.
class Desktop : public UpdaterFixture
{
protected:
    void SetUp() override
    {
        if (!xdesktop::onX())
            GTEST_SKIP() << "needs an X display";
        UpdaterFixture::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(UPDATE_CHILD), program()));
    }
    QString program() const { return folder.filePath(QStringLiteral("update_child")); }

    // The child's reports up to READY: key, then the rest of the line.
    QMap<QString, QString> start(QProcess &child)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        child.setProcessEnvironment(environment);
        child.start(program(), { QStringLiteral("run") });
        QMap<QString, QString> reports;
        while (!reports.contains(QStringLiteral("READY"))) {
            if (!child.canReadLine() && !child.waitForReadyRead(60000))
                return reports;
            const QString line = QString::fromUtf8(child.readLine()).chopped(1);
            reports.insert(line.section(u'\t', 0, 0), line.section(u'\t', 1));
        }
        return reports;
    }
    static bool click(const QMap<QString, QString> &reports, const QString &where)
    {
        const QStringList at = reports.value(where).split(u' ');
        return at.size() == 2
            && xdesktop::xdotool({ "mousemove", "--window", reports.value(QStringLiteral("WINDOW")), at[0],
                at[1], "click", "1" });
    }
};

} // namespace

// A check the server answers a byte at a time (for minutes) does not hold the window: 退出 and the
// frame's close button end the program at once, and the reader stays as it was.
TEST_F(Desktop, ClosingDuringASlowCheckEndsTheProgramAtOnce)
{
    const QByteArray before = installed();
    for (const char *close : { "EXIT", "CLOSE" }) {
        SCOPED_TRACE(close);
        server.put("update/read.asp", QByteArray(60000, ' '), QStringLiteral("drip"));
        const int asked = server.requests("update/read.asp");
        QProcess child;
        const QMap<QString, QString> reports = start(child);
        ASSERT_TRUE(reports.contains(QStringLiteral("READY"))) << child.readAllStandardError().toStdString();
        ASSERT_TRUE(click(reports, QStringLiteral("CHECK")));
        // The check is running once the server has the request; it would take 50 minutes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests("update/read.asp") == asked + 1; }, 60000));
        ASSERT_TRUE(click(reports, QString::fromLatin1(close)));
        EXPECT_TRUE(child.waitForFinished(60000)) << "the close ends the check and the program";
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
        EXPECT_TRUE(installed() == before);
    }
}
