#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

// A PulseAudio server of the test's own, with a null sink for each description given, so a
// test can take it away or choose what it offers without touching anyone else's audio.
class PrivateAudioServer
{
public:
    static bool isInstalled();

    explicit PrivateAudioServer(const QStringList &sinkDescriptions = {});
    ~PrivateAudioServer();
    PrivateAudioServer(const PrivateAudioServer &) = delete;
    PrivateAudioServer &operator=(const PrivateAudioServer &) = delete;

    // Waits until the server's socket exists; false when the server ended instead.
    bool waitUntilListening();
    // The value of PULSE_SERVER that reaches it.
    QString address() const;
    // Ends the server at once, as a crash would.
    void kill();
    // Starts the server again on the same address with the sinks it began with, as a desktop
    // does after its audio server went away.
    void restart();

    // Takes away the sink of this description, or puts it back as it was; false when pactl failed.
    bool unloadSink(const QString &description) const;
    bool loadSinkAgain(const QString &description) const;
    // The descriptions of the sinks that have a stream now, one per stream.
    QStringList sinksWithStreams() const;

private:
    QString socket() const;
    QString sinkModuleArguments(qsizetype sink) const;
    // pactl's output against this server, or nothing when it failed.
    std::optional<QString> pactl(const QStringList &arguments) const;

    QStringList m_sinks;
    QTemporaryDir m_folder;
    QProcess m_server;
};

// Points what connects to the audio server while it lives (voices, pactl) at a server of the
// test's own, and back to the one before (or to libpulse's default) when it ends.
class UsingServer
{
public:
    explicit UsingServer(const PrivateAudioServer &server);
    ~UsingServer();
    UsingServer(const UsingServer &) = delete;
    UsingServer &operator=(const UsingServer &) = delete;

private:
    QByteArray m_previous;
};

// A null sink of the test's own on the audio server the test command started, so that what a
// test plays or records is not mixed with other tests running beside it.
class TestSink
{
public:
    TestSink();
    ~TestSink();
    TestSink(const TestSink &) = delete;
    TestSink &operator=(const TestSink &) = delete;

    bool isLoaded() const { return !m_module.isEmpty(); }
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    QString monitor() const { return m_name + QStringLiteral(".monitor"); }

private:
    QString m_name;
    QString m_description;
    QString m_module;
};

// Records a source (a sink's monitor) as 16-bit mono samples at 22050 Hz. A null sink's monitor
// delivers in real time, silence while nothing plays, so the recording's length is the server's clock.
class MonitorRecording
{
public:
    static constexpr int SampleRate = 22050;

    static bool isInstalled();

    explicit MonitorRecording(const QString &source);
    ~MonitorRecording();

    // Waits until samples arrive.
    bool waitUntilRecording();
    // Waits until the recording is at least this many seconds long.
    bool waitForLength(double seconds, int msTimeout = 30000);
    // Waits until at least the given share of a second of non-silent audio has been recorded
    // after the first `from` seconds.
    bool waitForSound(double seconds, int msTimeout = 30000, double from = 0);
    QByteArray samples();
    // The samples after the first `from` seconds.
    QByteArray samplesFrom(double from);
    // Seconds recorded so far.
    double length();

private:
    QProcess m_parec;
    QByteArray m_samples;
};
