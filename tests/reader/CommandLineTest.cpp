// The Read program's command line, run as a person runs it from a terminal or a file manager.
#include "AudioServer.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Ran
{
    int exitCode = -1;
    QString out;
    QString err;
};

// A reader with its own settings file, component registry and audio server, on the offscreen
// platform (the options' cases ask for no window system at all).
QProcessEnvironment readerEnvironment(const QTemporaryDir &folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("SPEAKDESK_COMPONENT_REGISTRY"), folder.filePath(QStringLiteral("components.json")));
    environment.insert(QStringLiteral("SPEAKDESK_READER_SETTINGS"), folder.filePath(QStringLiteral("Read.ini")));
    return environment;
}

Ran run(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess read;
    read.setProcessEnvironment(environment);
    read.start(QStringLiteral(READ_PROGRAM), arguments);
    EXPECT_TRUE(read.waitForFinished(60000));
    return { read.exitStatus() == QProcess::NormalExit ? read.exitCode() : -1,
        QString::fromUtf8(read.readAllStandardOutput()), QString::fromUtf8(read.readAllStandardError()) };
}

QString lastFile(const QTemporaryDir &folder)
{
    QSettings settings(folder.filePath(QStringLiteral("Read.ini")), QSettings::IniFormat);
    return settings.value(QStringLiteral("Read/LastFile")).toString();
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Options print and end without a window (no display is needed); a wrong command line says
// what is wrong and ends with status 2.
TEST(ReadCommandLine, OptionsPrintAndEndWithoutAWindow)
{
    QTemporaryDir folder;
    QProcessEnvironment environment = readerEnvironment(folder);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":no-such-display"));
    const struct
    {
        QStringList arguments;
        int exitCode;
        QString out;
        QString err;
    } cases[] = {
        { { "--help" }, 0, "用法：Read [选项] [文件]", {} },
        { { "-h" }, 0, "用法：Read [选项] [文件]", {} },
        { { "--version" }, 0, "Read " SPEAKDESK_VERSION "\n", {} },
        { { "--bogus" }, 2, {}, "Read: 未知的选项“--bogus”。\n请用 Read --help 查看用法。" },
        { { "one.txt", "two.txt" }, 2, {}, "一次只能打开一个文件。" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Ran ran = run(c.arguments, environment);
        EXPECT_EQ(ran.exitCode, c.exitCode) << ran.err.toStdString();
        EXPECT_TRUE(ran.out.contains(c.out)) << ran.out.toStdString();
        EXPECT_TRUE(c.err.isEmpty() ? ran.err.isEmpty() : ran.err.contains(c.err)) << ran.err.toStdString();
    }
}

// `Read FILE` opens the file; a second `Read FILE` hands its file to the reader that runs and ends.
TEST(ReadCommandLine, ASecondReadHandsItsFileToTheRunningOne)
{
    if (!PrivateAudioServer::isInstalled())
        GTEST_SKIP() << "pulseaudio is not installed";
    PrivateAudioServer audio({ QStringLiteral("Speakers") });
    ASSERT_TRUE(audio.waitUntilListening());
    QTemporaryDir folder;
    QProcessEnvironment environment = readerEnvironment(folder);
    environment.insert(QStringLiteral("PULSE_SERVER"), audio.address());
    const QString first = folder.filePath(QStringLiteral("first.txt"));
    const QString second = folder.filePath(QStringLiteral("second.txt"));
    ASSERT_TRUE(writeText(first, QStringLiteral("第一个文件。")));
    ASSERT_TRUE(writeText(second, QStringLiteral("The second file.")));

    QProcess running;
    running.setProcessEnvironment(environment);
    running.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    running.start(QStringLiteral(READ_PROGRAM), { first });
    ASSERT_TRUE(running.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastFile(folder) == first; }, 60000)) << "Read FILE opens it";

    const Ran handing = run({ second }, environment);
    EXPECT_EQ(handing.exitCode, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastFile(folder) == second; }, 30000))
        << "the running reader opened the handed file";
    EXPECT_EQ(running.state(), QProcess::Running);
    running.terminate();
    EXPECT_TRUE(running.waitForFinished(30000));
}

} // namespace
