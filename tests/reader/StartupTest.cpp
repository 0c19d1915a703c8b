#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// What the child reported, in order.
struct ChildRun
{
    int exitCode = -1;
    QList<std::pair<QString, QString>> reports;

    QStringList values(const char *key) const
    {
        QStringList found;
        for (const auto &[reportKey, value] : reports)
            if (reportKey == QLatin1String(key))
                found << value;
        return found;
    }
    QString value(const char *key) const { return values(key).value(0); }
    bool contains(const char *key) const { return !values(key).isEmpty(); }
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
            run.reports.append({ line.left(tab), line.mid(tab + 1) });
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

// Engine data with the phonemes but no voice: the engine starts and lists no voice.
bool copyEngineDataWithoutVoices(const QString &folder)
{
    const QDir engineData(QStringLiteral(ENGINE_DATA));
    const QStringList files
        = engineData.entryList({ QStringLiteral("phon*"), QStringLiteral("intonations") }, QDir::Files);
    for (const QString &file : files)
        if (!QFile::copy(engineData.filePath(file), QDir(folder).filePath(file)))
            return false;
    return files.size() > 3;
}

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
        QTemporaryDir registryFolder;
        QProcessEnvironment environment = offscreen(registryFolder);
        environment.insert(QStringLiteral("ESPEAK_DATA_PATH"), engineData);
        const ChildRun run = runRead(environment);

        EXPECT_NE(run.exitCode, 0);
        ASSERT_EQ(run.values("BOX_TEXT").size(), 1);
        EXPECT_EQ(run.value("BOX_TITLE"), QStringLiteral("Speakdesk"));
        EXPECT_EQ(run.value("BOX_BUTTONS"), QString::number(int(QMessageBox::Ok)));
        const QString text = run.value("BOX_TEXT");
        EXPECT_TRUE(text.startsWith(QStringLiteral("Error in initialization: \\r\\n\\r\\n")))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("\\r\\n\\r\\nShutting down."))) << text.toStdString();
        EXPECT_GT(text.size(),
            QStringLiteral("Error in initialization: \\r\\n\\r\\n\\r\\n\\r\\nShutting down.").size())
            << "the error's description is shown";
        EXPECT_TRUE(text.contains(description)) << text.toStdString();
        EXPECT_FALSE(run.contains("SHOWN"));
    }
}

// A PulseAudio server of the test's own with a null sink for each description given.
class PrivateAudioServer
{
public:
    explicit PrivateAudioServer(const QStringList &sinks)
    {
        QDir(m_folder.path()).mkdir(QStringLiteral("runtime"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.filePath(QStringLiteral("runtime")));
        m_server.setProcessEnvironment(environment);
        QStringList arguments { QStringLiteral("--system=false"), QStringLiteral("-n"),
            QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--use-pid-file=false") };
        for (const QString &sink : sinks)
            arguments.append(QStringLiteral("--load=module-null-sink sink_name=") + sink.toLower()
                + QStringLiteral(" sink_properties=device.description=") + sink);
        arguments.append(QStringLiteral("--load=module-native-protocol-unix socket=") + socket());
        m_server.start(QStringLiteral("pulseaudio"), arguments);
    }
    ~PrivateAudioServer()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }

    bool waitUntilListening() const
    {
        for (int attempt = 0; attempt < 100 && m_server.state() != QProcess::NotRunning; ++attempt) {
            if (QFile::exists(socket()))
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    QString address() const { return QStringLiteral("unix:") + socket(); }

private:
    QString socket() const { return m_folder.filePath(QStringLiteral("native")); }

    QTemporaryDir m_folder;
    QProcess m_server;
};

TEST(ReadStartup, WithoutAudioServerOrSinkTheOutputListIsDisabledAndTheRestWorks)
{
    PrivateAudioServer serverWithoutSinks({});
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
        EXPECT_FALSE(run.contains("BOX_TEXT")) << name;
        EXPECT_EQ(run.values("OUTPUT"), QStringList { "No audio ouput object available" }) << name;
        EXPECT_EQ(run.value("OUTPUTS_ENABLED"), QStringLiteral("0")) << name;
        EXPECT_EQ(run.value("SPOKEN"), QStringLiteral("1")) << name;
        const QStringList log = run.value("LOG").split(QStringLiteral("\\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(log.size(), 1) << name << ": " << run.value("LOG").toStdString();
        EXPECT_TRUE(log.first().startsWith(QStringLiteral("Set audio output error: "))) << name;
    }
}

TEST(ReadStartup, WithTwoOutputsTheFirstIsInUseAndAnotherTakesTheSelectedFormat)
{
    PrivateAudioServer server({ QStringLiteral("First"), QStringLiteral("Second") });
    ASSERT_TRUE(server.waitUntilListening());
    QTemporaryDir registryFolder;
    QProcessEnvironment environment = offscreen(registryFolder);
    environment.insert(QStringLiteral("PULSE_SERVER"), server.address());
    const ChildRun run = runRead(environment);

    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.values("OUTPUT"), QStringList({ "First", "Second" }));
    EXPECT_EQ(run.value("OUTPUTS_ENABLED"), QStringLiteral("1"));
    EXPECT_EQ(run.value("CURRENT_OUTPUT"), QStringLiteral("First"));
    EXPECT_EQ(run.value("SWITCHED_OUTPUT"), QStringLiteral("Second"));
    EXPECT_EQ(run.value("SWITCHED_FORMAT"), QStringLiteral("7"));
    EXPECT_EQ(run.value("LOG"), QString());
}

} // namespace
