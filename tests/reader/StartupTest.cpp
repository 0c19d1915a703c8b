/*
 * Starts the real Read program in a child process and checks how it comes up without engine data
 * or voices, without an audio server or sinks, with two sinks, and with a dictionary component
 * that yields nothing. The tests take an environment from offscreen, set up what makes their case
 * and pass it to runRead, which waits for the child and parses its standard output into
 * ChildReports. The expectations then look up those reports by key. Temporary folders and private
 * audio servers are locals that must outlive the child, because the environment holds only their
 * paths and addresses.
 */
#include "AudioServer.h"
#include "ChildReports.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the Read program in a child whose environment the test chooses.
struct ChildRun
{
    // Stays -1 for a run that never took place, so a check for exit code 0 fails on it.
    int exitCode = -1;
    ChildReports reports;
};

// Runs the Read program (or a copy of it) in a child whose environment the test chooses.
ChildRun runRead(
    const QProcessEnvironment &environment, const QString &program = QStringLiteral(READER_CHILD))
{
    QProcess child;
    // This replaces the child's whole environment and has to come before start.
    child.setProcessEnvironment(environment);
    // A child that crashes says why (a sanitizer's report) in the test's own output.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {});
    // The limit is two minutes. The function returns a value, so the fatal ASSERT form cannot be
    // used here and the run is returned even after a timeout.
    EXPECT_TRUE(child.waitForFinished(120000)) << "the program must end by itself";
    // A crash has no meaningful exit code, so it becomes -1 and cannot pass for a normal end with
    // 0.
    return { child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1,
        ChildReports::parse(child.readAllStandardOutput()) };
}

// The real program on the offscreen platform, registering its components in a registry of its own.
QProcessEnvironment offscreen(const QTemporaryDir &registryFolder)
{
    // Starts from the test's own environment, so the child keeps variables such as PATH; the
    // inserts below override single entries.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Both files lie in the caller's folder, which is deleted with its QTemporaryDir, so that
    // object has to live until the child has ended.
    environment.insert(QStringLiteral("SPEAKDESK_COMPONENT_REGISTRY"),
        registryFolder.filePath(QStringLiteral("components.json")));
    environment.insert(QStringLiteral("SPEAKDESK_READER_SETTINGS"), registryFolder.filePath(QStringLiteral("Read.ini")));
    return environment;
}

// Engine data with the phonemes but no voice: the engine starts and lists no voice.
bool copyEngineDataWithoutVoices(const QString &folder)
{
    const QDir engineData(QStringLiteral(ENGINE_DATA));
    const QStringList files
        = engineData.entryList({ QStringLiteral("phon*"), QStringLiteral("intonations") }, QDir::Files);
    for (const QString &file : files)
        if (!QFile::copy(engineData.filePath(file), QDir(folder).filePath(file)))
            return false;
    // An empty or wrong data folder gives no files and the loop copies nothing, so success also
    // needs at least four matching files.
    return files.size() > 3;
}

// Both cases must end the same way: one message box with a lone Ok button, a nonzero exit code and
// no SHOWN report.
TEST(ReadStartup, WithoutEngineOrVoicesOnlyTheFailureBoxIsShownAndTheProgramEnds)
{
    QTemporaryDir noEngineData;
    QTemporaryDir noVoices;
    ASSERT_TRUE(copyEngineDataWithoutVoices(noVoices.path()));
    // The engine's own description, or the voice list's when entry 0 of an empty list is selected.
    const std::tuple<const char *, QString, QString> cases[] = {
        { "no engine data", noEngineData.path(), QString() },
        { "no voices", noVoices.path(), QStringLiteral("Invalid property value") },
    };
    for (const auto &[name, engineData, description] : cases) {
        SCOPED_TRACE(name);
        // A new folder for each case keeps the registry and settings of one run from reaching the
        // next.
        QTemporaryDir registryFolder;
        QProcessEnvironment environment = offscreen(registryFolder);
        environment.insert(QStringLiteral("ESPEAK_DATA_PATH"), engineData);
        const ChildRun run = runRead(environment);

        EXPECT_NE(run.exitCode, 0);
        // Fatal, because the checks below read the one box text and mean nothing without it.
        ASSERT_EQ(run.reports.values("BOX_TEXT").size(), 1);
        EXPECT_EQ(run.reports.value("BOX_TITLE"), QStringLiteral("Speakdesk"));
        EXPECT_EQ(run.reports.value("BOX_BUTTONS"), QString::number(int(QMessageBox::Ok)));
        const QString text = run.reports.value("BOX_TEXT");
        EXPECT_TRUE(text.startsWith(QStringLiteral("Error in initialization: \r\n\r\n")))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n\r\nShutting down."))) << text.toStdString();
        // The fixed parts alone are 25 + 4 + 4 + 14 = 47 characters, so a longer text must have a
        // description between them.
        EXPECT_GT(
            text.size(), QStringLiteral("Error in initialization: \r\n\r\n\r\n\r\nShutting down.").size())
            << "the error's description is shown";
        EXPECT_TRUE(text.contains(description)) << text.toStdString();
        EXPECT_FALSE(run.reports.contains("SHOWN"));
    }
}

TEST(ReadStartup, WithoutAudioServerOrSinkTheOutputListIsDisabledAndTheRestWorks)
{
    if (!PrivateAudioServer::isInstalled())
        GTEST_SKIP() << "pulseaudio is not installed";
    // Declared outside the loop so that it still listens when the second case connects to it.
    PrivateAudioServer serverWithoutSinks;
    // A child started before the server listens would only repeat the first case, a server that
    // cannot be reached.
    ASSERT_TRUE(serverWithoutSinks.waitUntilListening());
    const std::pair<const char *, QString> cases[] = {
        { "no audio server", QStringLiteral("unix:/nonexistent/pulse/native") },
        { "a server without sinks", serverWithoutSinks.address() },
    };
    for (const auto &[name, server] : cases) {
        QTemporaryDir registryFolder;
        QProcessEnvironment environment = offscreen(registryFolder);
        environment.insert(QStringLiteral("PULSE_SERVER"), server);
        const ChildRun run = runRead(environment);

        EXPECT_EQ(run.exitCode, 0) << name;
        EXPECT_FALSE(run.reports.contains("BOX_TEXT")) << name;
        // The list holds this single placeholder entry in place of output names, and the next
        // check finds it disabled.
        EXPECT_EQ(run.reports.values("OUTPUT"), QStringList { "No audio ouput object available" }) << name;
        EXPECT_EQ(run.reports.value("OUTPUTS_ENABLED"), QStringLiteral("0")) << name;
        // Speech has to work even though there is no output to choose.
        EXPECT_EQ(run.reports.value("SPOKEN"), QStringLiteral("1")) << name;
        // Skipping empty parts keeps a line break at the end of the log from counting as a second
        // line.
        const QStringList log = run.reports.value("LOG").split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(log.size(), 1) << name << ": " << run.reports.value("LOG").toStdString();
        EXPECT_EQ(log.first().trimmed().toStdString(), "Set audio output error: There is no audio output.")
            << name;
    }
}

// The program with a private audio server of these sinks; an empty run when the server fails.
ChildRun runWithSinks(const QStringList &sinks)
{
    // Lives until this function returns, which is after runRead has waited for the child to end.
    PrivateAudioServer server(sinks);
    if (!server.waitUntilListening()) {
        // A fatal assertion cannot return a value, so the failure is recorded by hand. The empty
        // run's exit code of -1 then fails the caller's check too.
        ADD_FAILURE() << "the audio server did not start";
        return {};
    }
    QTemporaryDir registryFolder;
    QProcessEnvironment environment = offscreen(registryFolder);
    environment.insert(QStringLiteral("PULSE_SERVER"), server.address());
    return runRead(environment);
}

TEST(ReadStartup, WithTwoOutputsTheFirstIsInUseAndAnotherTakesTheSelectedFormat)
{
    if (!PrivateAudioServer::isInstalled())
        GTEST_SKIP() << "pulseaudio is not installed";
    const ChildRun run = runWithSinks({ QStringLiteral("First"), QStringLiteral("Second") });

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.reports.values("OUTPUT"), QStringList({ "First", "Second" }));
    EXPECT_EQ(run.reports.value("OUTPUTS_ENABLED"), QStringLiteral("1"));
    EXPECT_EQ(run.reports.value("CURRENT_OUTPUT"), QStringLiteral("First"));
    // The child also switches to the other output; its format must then be the selected one,
    // reported as 7.
    EXPECT_EQ(run.reports.value("SWITCHED_OUTPUT"), QStringLiteral("Second"));
    EXPECT_EQ(run.reports.value("SWITCHED_FORMAT"), QStringLiteral("7"));
    EXPECT_EQ(run.reports.value("LOG"), QString());
}

TEST(ReadStartup, WithTwoOutputsOfTheSameNameTheFirstIsInUseAndEitherCanBeChosen)
{
    if (!PrivateAudioServer::isInstalled())
        GTEST_SKIP() << "pulseaudio is not installed";
    const ChildRun run = runWithSinks({ QStringLiteral("Null Output"), QStringLiteral("Null Output") });

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.reports.values("OUTPUT"), QStringList({ "Null Output", "Null Output" }));
    // Both names are equal, so only the ids can tell which output is in use.
    EXPECT_EQ(run.reports.value("CURRENT_OUTPUT_ID"), QStringLiteral("sink0"));
    EXPECT_EQ(run.reports.value("SWITCHED_OUTPUT_ID"), QStringLiteral("sink1"));
    // Choosing each entry in turn must reach its own sink; a lookup by name would find sink0
    // twice.
    EXPECT_EQ(run.reports.values("PICKED_OUTPUT_ID"), QStringList({ "sink0", "sink1" }));
    EXPECT_EQ(run.reports.value("LOG"), QString());
}

TEST(ReadStartup, ADictionaryComponentThatHandsOutNothingLeavesThePanelWithoutIt)
{
    // The entry is the registry's own, left as it is: the program's folder holds no Wordvault.ocx
    // that start-up registration could put in its place.
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("reader_child"));
    // QFile::copy carries the permissions over, so the copy can be executed.
    ASSERT_TRUE(QFile::copy(QStringLiteral(READER_CHILD), program));
    const QString library = folder.filePath(QStringLiteral("null-object.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(HOSTILE_COMPONENT), library));
    // The name must be the one offscreen puts into the environment, or the child would not read
    // this registry.
    QFile registry(folder.filePath(QStringLiteral("components.json")));
    ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
    registry.write(QJsonDocument(
        QJsonObject {
            { QStringLiteral("CLSID\\{757EFA9D-1DA9-11D2-8EFD-000000000003}\\InprocServer32"), library } })
                       .toJson());
    // Closing writes out the buffered data before the child opens the file.
    registry.close();

    const ChildRun run = runRead(offscreen(folder), program);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.reports.contains("SHOWN"));
    EXPECT_EQ(run.reports.value("SPOKEN").toStdString(), "1");
}

} // namespace
