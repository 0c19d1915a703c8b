// "ErrorLog.txt" on a disk that takes nothing more: the record goes to stderr instead of being
// lost without a word. The writer runs as a program copied to a folder of its own, so its log is
// the test's alone.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

TEST(ErrorLogFullDisk, TheRecordGoesToStderrWhenTheLogCannotTakeIt)
{
    struct Case
    {
        const char *name;
        bool fileSizeLimit; // no file of the writer may grow: as on a full disk
        bool logIsDevFull; // the log is /dev/full, which refuses every write
        const char *reason;
    };
    const Case cases[] = {
        { "file size limit", true, false, "File too large" },
        { "/dev/full", false, true, "No space left on device" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString program = folder.filePath(QStringLiteral("error_log_child"));
        ASSERT_TRUE(QFile::copy(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("error_log_child")), program));
        const QString log = folder.filePath(QStringLiteral("ErrorLog.txt"));
        if (c.logIsDevFull) {
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), log));
        }

        QProcess child;
        if (c.fileSizeLimit) {
            child.setChildProcessModifier([] {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit none { 0, 0 };
                setrlimit(RLIMIT_FSIZE, &none);
            });
        }
        child.start(program, {});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0);
        const QString err = QString::fromUtf8(child.readAllStandardError());
        EXPECT_TRUE(err.contains(QStringLiteral("cannot append to ") + log + QStringLiteral(": ") + c.reason))
            << err.toStdString();
        EXPECT_TRUE(err.contains(
            QStringLiteral("\"7\",\"Out of memory\",\"vxForms\",\"Refresh\"")))
            << err.toStdString();
        if (c.fileSizeLimit) {
            EXPECT_EQ(QFileInfo(log).size(), 0);
        }
    }
}
