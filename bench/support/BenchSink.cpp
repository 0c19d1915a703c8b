/*
 * Loads a null sink through the pactl command and unloads it on destruction, keeping the module
 * index pactl prints as both the handle and the sign of success.
 */
#include "BenchSink.h"

#include <QCoreApplication>
#include <QProcess>

namespace {
QString pactl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    // A failure or ten seconds without an end gives an empty string, which leaves isLoaded()
    // false.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
} // namespace

BenchSink::BenchSink()
{
    // The process id keeps benchmarks running at the same time from sharing a sink name.
    const QString id = QString::number(QCoreApplication::applicationPid());
    m_name = QStringLiteral("speakdesk_bench_") + id;
    m_description = QStringLiteral("Bench-Output-") + id;
    m_module = pactl({ QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
        QStringLiteral("sink_name=") + m_name,
        QStringLiteral("sink_properties=device.description=") + m_description });
}

BenchSink::~BenchSink()
{
    if (isLoaded())
        pactl({ QStringLiteral("unload-module"), m_module });
}
