/*
 * Starts audio servers, sinks and recordings for tests by driving the pulseaudio, pactl and parec
 * programs as child processes. A private server listens on a Unix socket in its own temporary
 * folder, and PULSE_SERVER directs clients there: set per process for pactl, or for the whole test
 * process by UsingServer. Starting a server or a recording returns before it is ready, so its wait
 * method has to succeed before anything relies on it. Recordings gather parec's output in one
 * growing buffer, which is topped up whenever samples or lengths are asked for.
 */
#include "AudioServer.h"

#include "RunProgram.h"
#include "WaveFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <atomic>

bool PrivateAudioServer::isInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty();
}

PrivateAudioServer::PrivateAudioServer(const QStringList &sinkDescriptions)
    : m_sinks(sinkDescriptions)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.path());
    m_server.setProcessEnvironment(environment);
    m_server.setStandardErrorFile(QProcess::nullDevice());
    restart();
}

void PrivateAudioServer::restart()
{
    // With -n the default startup script is skipped, so only the modules listed here load. Without
    // daemonizing, the server stays the direct child of m_server, so state(), terminate() and
    // kill() act on the server itself.
    QStringList arguments { QStringLiteral("--system=false"), QStringLiteral("-n"),
        QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
        QStringLiteral("--use-pid-file=no") };
    for (qsizetype i = 0; i < m_sinks.size(); ++i)
        arguments.append(QStringLiteral("--load=module-null-sink ") + sinkModuleArguments(i));
    arguments.append(
        QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket());
    // A killed server leaves its socket behind, which would look like a listening one.
    QFile::remove(socket());
    // QProcess does not start while its process is still running, so a living server has to be
    // ended with kill() before restart().
    m_server.start(QStringLiteral("pulseaudio"), arguments);
}

// Quoted, so that a description may hold spaces.
QString PrivateAudioServer::sinkModuleArguments(qsizetype sink) const
{
    // Sink 0 described as Desk Lamp gives sink_name=sink0
    // sink_properties="device.description='Desk Lamp'". The number is the position in m_sinks,
    // which the other methods use to get from name to description and back.
    return QStringLiteral("sink_name=sink%1 sink_properties=\"device.description='%2'\"")
        .arg(sink)
        .arg(m_sinks[sink]);
}

std::optional<QString> PrivateAudioServer::pactl(const QStringList &arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), address());
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("pactl"), arguments);
    // waitForFinished() is also false when pactl could not start. Success without output gives an
    // empty string, which is not the same as nullopt.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool PrivateAudioServer::unloadSink(const QString &description) const
{
    // The trailing space keeps sink1 from matching sink10. An unknown description has index -1,
    // matches no module and ends in false.
    const QString name = QStringLiteral("sink_name=sink%1 ").arg(m_sinks.indexOf(description));
    const QString modules
        = pactl({ QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules") })
              .value_or(QString());
    for (const QString &line : modules.split(QLatin1Char('\n'))) {
        // Columns are module index, module name and arguments; unload-module takes the index.
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() >= 3 && fields[2].startsWith(name))
            return pactl({ QStringLiteral("unload-module"), fields[0] }).has_value();
    }
    return false;
}

// The description must be one given to the constructor, as its index goes straight into m_sinks.
// The sink gets its old name back, so unloadSink() finds it again.
bool PrivateAudioServer::loadSinkAgain(const QString &description) const
{
    return pactl({ QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                     sinkModuleArguments(m_sinks.indexOf(description)) })
        .has_value();
}

QStringList PrivateAudioServer::sinksWithStreams() const
{
    const auto table = [this](const char *what) {
        QList<QStringList> rows;
        const QString output = pactl({ QStringLiteral("list"), QStringLiteral("short"), QLatin1String(what) })
                                   .value_or(QString());
        for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            rows.append(line.split(QLatin1Char('\t')));
        return rows;
    };
    const QList<QStringList> sinks = table("sinks");
    QStringList descriptions;
    for (const QStringList &stream : table("sink-inputs")) {
        for (const QStringList &sink : sinks) {
            // Column 1 of a stream is the index of its sink, which is column 0 of the sink table.
            // The sink's name then leads to the description: sink2 without its first four
            // characters is 2, so m_sinks[2].
            if (stream.value(1) == sink.value(0))
                descriptions.append(m_sinks.value(sink.value(1).mid(4).toInt()));
        }
    }
    return descriptions;
}

PrivateAudioServer::~PrivateAudioServer()
{
    m_server.terminate();
    if (!m_server.waitForFinished(5000))
        kill();
}

bool PrivateAudioServer::waitUntilListening()
{
    if (!m_server.waitForStarted())
        return false;
    // The wait ends when the socket appears or the server dies, so the state is checked once more
    // to tell the two apart.
    return QTest::qWaitFor(
               [this] { return QFile::exists(socket()) || m_server.state() == QProcess::NotRunning; }, 30000)
        && m_server.state() != QProcess::NotRunning;
}

QString PrivateAudioServer::address() const
{
    return QStringLiteral("unix:") + socket();
}

void PrivateAudioServer::kill()
{
    m_server.kill();
    // Waiting for the end lets restart() start m_server again straight away.
    m_server.waitForFinished();
}

QString PrivateAudioServer::socket() const
{
    return m_folder.filePath(QStringLiteral("native"));
}

UsingServer::UsingServer(const PrivateAudioServer &server)
    : m_previous(qgetenv("PULSE_SERVER"))
{
    // Processes started from now on inherit this. Nested objects have to end in reverse order, as
    // each puts back the value it found.
    qputenv("PULSE_SERVER", server.address().toUtf8());
}

UsingServer::~UsingServer()
{
    // An empty address is no address: pactl would fail on it.
    if (m_previous.isEmpty())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", m_previous);
}

TestSink::TestSink()
{
    static std::atomic<int> count = 0;
    // The process id separates test programs running side by side, the counter separates sinks
    // within one: 4711_1, 4711_2.
    const QString id = QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
    m_name = QStringLiteral("speakdesk_test_") + id;
    m_description = QStringLiteral("Test-Output-") + id;
    // pactl prints the index of the loaded module, which the destructor needs for unloading; an
    // empty m_module counts as not loaded. The description goes unquoted here, so it must hold no
    // spaces.
    m_module = runProgram(QStringLiteral("pactl"),
        { QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
            QStringLiteral("sink_name=") + m_name,
            QStringLiteral("sink_properties=device.description=") + m_description });
}

TestSink::~TestSink()
{
    if (isLoaded())
        runProgram(QStringLiteral("pactl"), { QStringLiteral("unload-module"), m_module });
}

bool MonitorRecording::isInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty();
}

MonitorRecording::MonitorRecording(const QString &source)
{
    m_parec.start(QStringLiteral("parec"),
        { QStringLiteral("-d"), source, QStringLiteral("--format=s16le"),
            QStringLiteral("--rate=%1").arg(SampleRate), QStringLiteral("--channels=1"),
            QStringLiteral("--raw"), QStringLiteral("--latency-msec=20") });
}

MonitorRecording::~MonitorRecording()
{
    // parec records until it is stopped, so it is ended by force.
    m_parec.kill();
    m_parec.waitForFinished();
}

bool MonitorRecording::waitUntilRecording()
{
    return m_parec.waitForStarted() && QTest::qWaitFor([this] { return !samples().isEmpty(); }, 30000);
}

bool MonitorRecording::waitForLength(double seconds, int msTimeout)
{
    return QTest::qWaitFor([&] { return length() >= seconds; }, msTimeout);
}

bool MonitorRecording::waitForSound(double seconds, int msTimeout, double from)
{
    return QTest::qWaitFor(
        [&] { return soundSecondsOfS16(samplesFrom(from), SampleRate) >= seconds; }, msTimeout);
}

QByteArray MonitorRecording::samples()
{
    // Reading drains the process, so m_samples has to keep everything received so far. A read may
    // end in the middle of a sample.
    m_samples += m_parec.readAllStandardOutput();
    return m_samples;
}

QByteArray MonitorRecording::samplesFrom(double from)
{
    // Truncating to whole samples before doubling keeps the byte offset even: 0.5 seconds is 11025
    // samples, so byte 22050. Past the end the result is empty.
    return samples().mid(qsizetype(from * SampleRate) * 2);
}

double MonitorRecording::length()
{
    // The integer division drops a half-received sample: 66150 bytes are 33075 samples, or 1.5
    // seconds.
    return double(samples().size() / 2) / SampleRate;
}
