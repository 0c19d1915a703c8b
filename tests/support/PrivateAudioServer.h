#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

// A PulseAudio server of the test's own with a null sink for each description given (sink name:
// the description in lower case). It can be killed and started again on the same address, and
// driven with pactl, as the audio server of a desktop can be.
class PrivateAudioServer
{
public:
    explicit PrivateAudioServer(const QStringList &sinks)
        : m_sinks(sinks)
    {
        QDir(m_folder.path()).mkdir(QStringLiteral("runtime"));
        start();
    }
    ~PrivateAudioServer() { stop(); }

    void start()
    {
        QFile::remove(socket());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.filePath(QStringLiteral("runtime")));
        m_server.setProcessEnvironment(environment);
        QStringList arguments { QStringLiteral("--system=false"), QStringLiteral("-n"),
            QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--use-pid-file=false") };
        for (const QString &sink : std::as_const(m_sinks))
            arguments.append(QStringLiteral("--load=") + nullSinkModule(sink));
        arguments.append(QStringLiteral("--load=module-native-protocol-unix socket=") + socket());
        m_server.start(QStringLiteral("pulseaudio"), arguments);
    }
    // Ends the server at once, as a crash or a kill would.
    void kill()
    {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
    void stop()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }

    bool waitUntilListening() const
    {
        for (int attempt = 0; attempt < 100 && m_server.state() != QProcess::NotRunning; ++attempt) {
            if (QFile::exists(socket()) && pactl({ QStringLiteral("info") }).has_value())
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    QString address() const { return QStringLiteral("unix:") + socket(); }

    // pactl's output, or nothing when it failed.
    std::optional<QString> pactl(const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), address());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("pactl"), arguments);
        if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // Loads a null sink; returns its module number, or -1.
    int loadSink(const QString &description) const
    {
        const auto module = pactl(QStringList { QStringLiteral("load-module") }
            + nullSinkModule(description).split(QLatin1Char(' ')));
        return module ? module->trimmed().toInt() : -1;
    }
    // The module that made the sink of this description, or -1.
    int moduleOfSink(const QString &description) const
    {
        const auto modules
            = pactl({ QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules") });
        for (const QString &line : modules.value_or(QString()).split(QLatin1Char('\n'))) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.size() >= 3
                && fields[2].contains(QStringLiteral("sink_name=") + description.toLower() + u' '))
                return fields[0].toInt();
        }
        return -1;
    }
    // The names of the sinks that play a stream now, one per stream, joined by commas.
    QString sinksPlaying() const
    {
        QStringList indexes;
        const auto inputs
            = pactl({ QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs") });
        for (const QString &line : inputs.value_or(QString()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            indexes.append(line.split(QLatin1Char('\t')).value(1));
        QStringList names;
        const auto sinks
            = pactl({ QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks") });
        for (const QString &index : std::as_const(indexes)) {
            for (const QString &line : sinks.value_or(QString()).split(QLatin1Char('\n'))) {
                const QStringList fields = line.split(QLatin1Char('\t'));
                if (fields.size() >= 2 && fields[0] == index)
                    names.append(fields[1]);
            }
        }
        return names.join(QLatin1Char(','));
    }

private:
    static QString nullSinkModule(const QString &description)
    {
        return QStringLiteral("module-null-sink sink_name=") + description.toLower()
            + QStringLiteral(" sink_properties=device.description=") + description;
    }
    QString socket() const { return m_folder.filePath(QStringLiteral("native")); }

    QStringList m_sinks;
    QTemporaryDir m_folder;
    QProcess m_server;
};
