/*
 * Checks how failures are worded and where they are logged. The two formatting functions are
 * called directly, with a fixture supplying the program, user and computer names they include. The
 * log file is tested through a child program copied into a temporary folder, which reports its
 * error boxes on standard output for ChildReports to parse.
 */
#include "ChildReports.h"

#include <ErrorLog.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace controls;

namespace {

// The user and computer the records name, for the tests that format them.
class ErrorLogFormat : public ::testing::Test
{
protected:
    // The formatter takes these values from the application object and the environment, so they
    // must be set before a record is made.
    void SetUp() override
    {
        QCoreApplication::setApplicationName(QStringLiteral("Read"));
        QCoreApplication::setApplicationVersion(QStringLiteral("2.1.0"));
        qputenv("username", "li");
        qputenv("computername", "PC-7");
    }
    // The environment belongs to the whole test process and is inherited by child programs, so the
    // names are taken out again.
    void TearDown() override
    {
        qunsetenv("username");
        qunsetenv("computername");
    }
};

} // namespace

// Quotes inside a field are doubled, the time stands between '#' signs and the record ends with
// CRLF.
TEST_F(ErrorLogFormat, RecordFormat)
{
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    EXPECT_EQ(FormatErrorLogRecord(when, "9", "Subscript \"out\" of range", "vxForms", "DrawCaptionBtns"),
        "#2026-03-04 05:06:07#,\"9\",\"Subscript \"\"out\"\" of range\",\"vxForms\",\"DrawCaptionBtns\","
        "\"Read v2.1.0\",\"li\",\"PC-7\"\r\n");
}

// An empty part takes its label and line break with it, so no blank line is left.
TEST_F(ErrorLogFormat, BoxTextLeavesOutEmptyParts)
{
    EXPECT_EQ(FormatErrorBoxText("398", "gone", "vxForms", "DrawTitleBar"),
        "Error occured: 398\nDescription: gone\nModule: vxForms\nFunction: DrawTitleBar");
    EXPECT_EQ(FormatErrorBoxText("", "gone", "", "Refresh"), "Description: gone\nFunction: Refresh");
}

// The log lives in the program folder, so this runs a small program copied into a folder of its own.
TEST(ErrorLogFile, TwoFailuresAppendTwoRecordsInTheProgramFolder)
{
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("error_log_child"));
    ASSERT_TRUE(QFile::copy(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("error_log_child")), program));
    // The owner needs execute permission on the copy, or the child could not start.
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess child;
    // Extends the inherited environment rather than replacing it, so the child still has what it
    // needs to start.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("username"), QStringLiteral("li"));
    environment.insert(QStringLiteral("computername"), QStringLiteral("PC-7"));
    child.setProcessEnvironment(environment);
    child.start(program, {});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    const ChildReports boxes = ChildReports::parse(child.readAllStandardOutput());

    ASSERT_EQ(boxes.values("BOX_TEXT").size(), 1) << "only the first failure shows its box";
    EXPECT_EQ(boxes.value("BOX_TITLE"), "Read - ERROR");
    EXPECT_EQ(boxes.value("BOX_ICON"), QString::number(int(QMessageBox::Critical)));
    EXPECT_EQ(boxes.value("BOX_TEXT"),
        "Error occured: 9\nDescription: Subscript out of range\nModule: vxForms\nFunction: DrawCaptionBtns");

    QFile log(folder.filePath(QStringLiteral("ErrorLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Two records ending in CRLF, split at '\n', give two lines that keep their '\r' and an empty
    // third one.
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].isEmpty());
    // Only the end of the line is compared because the leading time stamp differs from run to run.
    EXPECT_TRUE(lines[0].endsWith(",\"9\",\"Subscript out of range\",\"vxForms\",\"DrawCaptionBtns\","
                                  "\"Read v2.1.0\",\"li\",\"PC-7\"\r"));
    EXPECT_TRUE(lines[1].endsWith(
        ",\"7\",\"Out of memory\",\"vxForms\",\"Refresh\",\"Read v2.1.0\",\"li\",\"PC-7\"\r"));
    // The stamp fills positions 1 to 19, between the '#' signs at 0 and 20.
    EXPECT_TRUE(
        QDateTime::fromString(QString::fromLatin1(lines[1].mid(1, 19)), "yyyy-MM-dd hh:mm:ss").isValid());
    EXPECT_EQ(lines[1].at(0), '#');
    EXPECT_EQ(lines[1].at(20), '#');
}
