#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ChildRun
{
    int exitCode = -1;
    QMultiMap<QString, QString> reports;
};

// Runs the Read program in a child whose environment the test chooses.
ChildRun runRead(const QProcessEnvironment &environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(READER_CHILD), {});
    EXPECT_TRUE(child.waitForFinished(60000)) << "the program must end by itself";
    ChildRun run;
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab > 0)
            run.reports.insert(line.left(tab), line.mid(tab + 1));
    }
    return run;
}

// The real program on the offscreen platform, registering its components in a registry of its own.
QProcessEnvironment offscreen(const QTemporaryDir &registryFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("SPEAKDESK_COMPONENT_REGISTRY"),
        registryFolder.filePath(QStringLiteral("components.json")));
    return environment;
}

TEST(ReadStartup, MissingEngineShowsOnlyTheFailureBoxAndEnds)
{
    QTemporaryDir emptyEngineData;
    QTemporaryDir registryFolder;
    QProcessEnvironment environment = offscreen(registryFolder);
    environment.insert(QStringLiteral("ESPEAK_DATA_PATH"), emptyEngineData.path());
    const ChildRun run = runRead(environment);

    EXPECT_NE(run.exitCode, 0);
    ASSERT_EQ(run.reports.count(QStringLiteral("BOX_TEXT")), 1);
    EXPECT_EQ(run.reports.value(QStringLiteral("BOX_TITLE")), QStringLiteral("Speakdesk"));
    EXPECT_EQ(run.reports.value(QStringLiteral("BOX_BUTTONS")), QString::number(int(QMessageBox::Ok)));
    const QString text = run.reports.value(QStringLiteral("BOX_TEXT"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error in initialization: \\r\\n\\r\\n")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\\r\\n\\r\\nShutting down."))) << text.toStdString();
    EXPECT_GT(
        text.size(), QStringLiteral("Error in initialization: \\r\\n\\r\\n\\r\\n\\r\\nShutting down.").size())
        << "the engine's description is shown";
    EXPECT_FALSE(run.reports.contains(QStringLiteral("SHOWN")));
}

TEST(ReadStartup, WithoutAudioServerTheOutputListIsDisabledAndTheRestWorks)
{
    QTemporaryDir registryFolder;
    QProcessEnvironment environment = offscreen(registryFolder);
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/pulse/native"));
    const ChildRun run = runRead(environment);

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(run.reports.contains(QStringLiteral("BOX_TEXT")));
    EXPECT_EQ(
        run.reports.values(QStringLiteral("OUTPUT")), QStringList { "No audio ouput object available" });
    EXPECT_EQ(run.reports.value(QStringLiteral("OUTPUTS_ENABLED")), QStringLiteral("0"));
    EXPECT_EQ(run.reports.value(QStringLiteral("SPOKEN")), QStringLiteral("1"));
    const QStringList log
        = run.reports.value(QStringLiteral("LOG")).split(QStringLiteral("\\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(log.size(), 1) << run.reports.value(QStringLiteral("LOG")).toStdString();
    EXPECT_TRUE(log.first().startsWith(QStringLiteral("Set audio output error: ")));
}

} // namespace
