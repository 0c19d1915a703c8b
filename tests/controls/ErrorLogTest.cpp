#include "MessageBoxRecorder.h"

#include <ErrorLog.h>
#include <ProgramFolder.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

using namespace controls;

namespace {

class ErrorLogFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QCoreApplication::setApplicationName(QStringLiteral("Read"));
        QCoreApplication::setApplicationVersion(QStringLiteral("2.1.0"));
        qputenv("username", "li");
        qputenv("computername", "PC-7");
        QFile::remove(path);
    }
    void TearDown() override
    {
        QFile::remove(path);
        qunsetenv("username");
        qunsetenv("computername");
    }

    const QString path = platform::writableProgramFile(QStringLiteral("ErrorLog.txt"));
    MessageBoxRecorder boxes;
};

} // namespace

TEST_F(ErrorLogFile, RecordFormat)
{
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    EXPECT_EQ(FormatErrorLogRecord(when, "9", "Subscript \"out\" of range", "vxForms", "DrawCaptionBtns"),
        "#2026-03-04 05:06:07#,\"9\",\"Subscript \"\"out\"\" of range\",\"vxForms\",\"DrawCaptionBtns\","
        "\"Read v2.1.0\",\"li\",\"PC-7\"\r\n");
}

TEST_F(ErrorLogFile, BoxTextLeavesOutEmptyParts)
{
    EXPECT_EQ(FormatErrorBoxText("398", "gone", "vxForms", "DrawTitleBar"),
        "Error occured: 398\nDescription: gone\nModule: vxForms\nFunction: DrawTitleBar");
    EXPECT_EQ(FormatErrorBoxText("", "gone", "", "Refresh"), "Description: gone\nFunction: Refresh");
}

TEST_F(ErrorLogFile, TwoFailuresAppendTwoRecords)
{
    LogError(true, "9", "Subscript out of range", "vxForms", "DrawCaptionBtns");
    LogError(false, "7", "Out of memory", "vxForms", "Refresh");
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].title, "Read - ERROR");
    EXPECT_EQ(boxes.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.boxes[0].text,
        "Error occured: 9\nDescription: Subscript out of range\nModule: vxForms\nFunction: DrawCaptionBtns");

    QFile log(path);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_TRUE(lines[0].endsWith(",\"9\",\"Subscript out of range\",\"vxForms\",\"DrawCaptionBtns\","
                                  "\"Read v2.1.0\",\"li\",\"PC-7\"\r"));
    EXPECT_TRUE(lines[1].endsWith(
        ",\"7\",\"Out of memory\",\"vxForms\",\"Refresh\",\"Read v2.1.0\",\"li\",\"PC-7\"\r"));
    EXPECT_TRUE(
        QDateTime::fromString(QString::fromLatin1(lines[1].mid(1, 19)), "yyyy-MM-dd hh:mm:ss").isValid());
    EXPECT_EQ(lines[1].at(0), '#');
    EXPECT_EQ(lines[1].at(20), '#');
}
