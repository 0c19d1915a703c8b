// speakdesk-convert: texts and documents into sound files, as the reader's "保存为声音文件"
// writes them, from the command line.

#include "ConvertOptions.h"
#include "FileConversion.h"
#include "SaveProgress.h"
#include "VoiceNames.h"

#include <Interrupts.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <SpError.h>
#include <SpVoice.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <list>

using reader::ConvertOptions;

namespace {

constexpr int UsageError = 2;
constexpr int SomeFailed = 1;

void printLine(FILE *stream, const QString &text)
{
    std::fputs((text + u'\n').toUtf8().constData(), stream);
    std::fflush(stream);
}

// The progress line on a terminal, drawn again in place; nothing elsewhere.
class ProgressLine
{
public:
    void show(const QString &text)
    {
        if (!m_terminal || (m_shown && text == m_text))
            return;
        std::fputs(("\r\x1b[K" + text).toUtf8().constData(), stderr);
        std::fflush(stderr);
        m_shown = true;
        m_text = text;
    }
    // Before a line of its own: the progress line is taken away.
    void clear()
    {
        if (!std::exchange(m_shown, false))
            return;
        std::fputs("\r\x1b[K", stderr);
        std::fflush(stderr);
    }

private:
    bool m_terminal = platform::standardErrorIsTerminal();
    bool m_shown = false;
    QString m_text;
};

std::optional<platform::SpObjectToken> chooseVoice(const platform::SpObjectTokens &voices, const QString &wanted)
{
    if (voices.Count() == 0)
        return std::nullopt;
    if (wanted.isEmpty())
        return voices.Item(0);
    for (long i = 0; i < voices.Count(); ++i) {
        const platform::SpObjectToken voice = voices.Item(i);
        if (voice.Id() == wanted || reader::voiceDisplayName(voice).compare(wanted, Qt::CaseInsensitive) == 0
            || voice.GetDescription().compare(wanted, Qt::CaseInsensitive) == 0)
            return voice;
    }
    return std::nullopt;
}

int listVoices()
{
    platform::SpVoice voice;
    const platform::SpObjectTokens voices = voice.GetVoices();
    for (long i = 0; i < voices.Count(); ++i)
        printLine(stdout, voices.Item(i).Id() + u'\t' + reader::voiceDisplayName(voices.Item(i)));
    return 0;
}

// Gives the voice what the options ask for; false, having said why, when there is no such voice.
bool setUpVoice(platform::SpVoice &voice, const ConvertOptions &options)
{
    const std::optional<platform::SpObjectToken> chosen = chooseVoice(voice.GetVoices(), options.voice);
    if (!chosen) {
        printLine(stderr,
            QStringLiteral("speakdesk-convert: 没有名为“%1”的声音；用 --list-voices 查看可用的声音。").arg(options.voice));
        return false;
    }
    voice.setVoice(*chosen);
    if (options.rate)
        voice.setRate(*options.rate);
    if (options.volume)
        voice.setVolume(*options.volume);
    return true;
}

// Every file one after another, in this process.
int convertAll(const ConvertOptions &options, const platform::InterruptWatch &interrupts)
{
    platform::SpVoice voice;
    if (!setUpVoice(voice, options))
        return UsageError;

    ProgressLine line;
    int status = 0;
    const auto stopped = [&] { return interrupts.received() != 0; };
    for (qsizetype i = 0; i < options.files.size(); ++i) {
        const QString &file = options.files.at(i);
        const QString name = QFileInfo(file).fileName();
        QElapsedTimer elapsed;
        elapsed.start();
        const auto progress = [&](double share) {
            line.show(QStringLiteral("[%1/%2] %3：%4")
                          .arg(i + 1)
                          .arg(options.files.size())
                          .arg(name, reader::SaveProgress::describe(share, elapsed.elapsed())));
        };
        const reader::FileConversion result = reader::FileConversion::run(voice, options, file, progress, stopped);
        line.clear();
        if (result.interrupted)
            break;
        if (!result.error.isEmpty()) {
            printLine(stderr, QStringLiteral("speakdesk-convert: %1: %2").arg(file, result.error));
            status = SomeFailed;
        } else {
            printLine(stdout, result.output);
        }
    }
    if (stopped()) {
        printLine(stderr, QStringLiteral("speakdesk-convert: 已中止，正在写的文件没有留下。"));
        return 128 + interrupts.received();
    }
    return status;
}

// A worker of convertInWorkers: the files named on standard input, each name ended by a NUL, one
// after another; each answered on standard output by the sound file written, or by nothing when it
// failed, and a NUL (file names may hold line breaks).
int convertForParent(const ConvertOptions &options, const platform::InterruptWatch &interrupts)
{
    platform::SpVoice voice;
    if (!setUpVoice(voice, options))
        return UsageError;
    const auto stopped = [&] { return interrupts.received() != 0; };
    for (std::string name; !stopped() && std::getline(std::cin, name, '\0');) {
        const QString file = QFile::decodeName(QByteArray::fromStdString(name));
        const reader::FileConversion result = reader::FileConversion::run(voice, options, file, [](double) {}, stopped);
        if (result.interrupted)
            break;
        if (!result.error.isEmpty())
            printLine(stderr, QStringLiteral("speakdesk-convert: %1: %2").arg(file, result.error));
        const QByteArray answer = (result.error.isEmpty() ? QFile::encodeName(result.output) : QByteArray()) + '\0';
        std::fwrite(answer.constData(), 1, size_t(answer.size()), stdout);
        std::fflush(stdout);
    }
    return stopped() ? 128 + interrupts.received() : 0;
}

// Files in several processes at once: the speech engine keeps one voice per process. A worker
// takes the next file whenever it is done with one, so that each starts only once; an interrupt
// reaches them all.
int convertInWorkers(const ConvertOptions &options, platform::InterruptWatch &interrupts)
{
    struct Worker
    {
        QProcess process;
        QString file; // the file it converts; empty while it waits
        QByteArray answers; // its output not yet read as whole answers
    };
    ProgressLine line;
    std::list<Worker> workers;
    qsizetype next = 0;
    qsizetype ended = 0;
    int status = 0;
    bool refused = false; // a worker refused the options: no file can be converted
    const auto showProgress = [&] {
        line.show(QStringLiteral("已完成 %1/%2 个文件").arg(ended).arg(options.files.size()));
    };
    const auto relay = [&](QProcess &process) {
        const QByteArray errors = process.readAllStandardError();
        if (errors.isEmpty())
            return;
        line.clear();
        std::fputs(errors.constData(), stderr);
        std::fflush(stderr);
        showProgress();
    };
    const auto give = [&](Worker &worker) {
        if (interrupts.received() || refused || next == options.files.size()) {
            worker.process.closeWriteChannel();
            return;
        }
        worker.file = options.files.at(next++);
        worker.process.write(QFile::encodeName(worker.file) + '\0');
    };
    // The files share the cores: one gets synthesis helpers only when cores are left over for
    // them, since a single helper would just move its file's synthesis to another process.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("SPEAKDESK_SYNTHESIS_PROCESSES"))) {
        const int share = QThread::idealThreadCount() / options.jobs;
        environment.insert(QStringLiteral("SPEAKDESK_SYNTHESIS_PROCESSES"), QString::number(share >= 2 ? share : 0));
    }
    std::function<void()> start;
    start = [&] {
        Worker &worker = workers.emplace_back();
        worker.process.setProcessEnvironment(environment);
        QObject::connect(&worker.process, &QProcess::readyReadStandardError, [&] { relay(worker.process); });
        QObject::connect(&worker.process, &QProcess::readyReadStandardOutput, [&] {
            worker.answers += worker.process.readAllStandardOutput();
            for (qsizetype end; (end = worker.answers.indexOf('\0')) >= 0;) {
                const QByteArray answer = worker.answers.left(end);
                worker.answers.remove(0, end + 1);
                ++ended;
                worker.file.clear();
                if (answer.isEmpty()) {
                    status = SomeFailed;
                } else {
                    line.clear();
                    printLine(stdout, QFile::decodeName(answer));
                }
                showProgress();
                give(worker);
            }
        });
        QObject::connect(&worker.process, &QProcess::finished, [&](int code, QProcess::ExitStatus exit) {
            relay(worker.process);
            if (exit == QProcess::NormalExit && code == UsageError) {
                refused = true; // it said why: no file can be converted
                worker.file.clear();
            }
            if (!worker.file.isEmpty() && !interrupts.received()) {
                ++ended;
                status = std::max(status, SomeFailed);
                line.clear();
                printLine(stderr, QStringLiteral("speakdesk-convert: %1: 转换进程意外结束。").arg(worker.file));
                showProgress();
            }
            worker.file.clear();
            if (exit != QProcess::NormalExit || code != 0)
                status = std::max(status, refused ? UsageError : SomeFailed);
            // A worker that ended unexpectedly leaves the files after its own to a new one.
            if (!interrupts.received() && !refused && next < options.files.size())
                start();
        });
        worker.process.start(QCoreApplication::applicationFilePath(),
            options.settings + QStringList { QStringLiteral("--worker") });
        give(worker);
    };
    QObject::connect(&interrupts, &platform::InterruptWatch::interrupted, [&] {
        for (Worker &worker : workers) {
            worker.process.closeWriteChannel();
            worker.process.terminate();
        }
    });
    showProgress();
    for (int i = 0; i < options.jobs && i < options.files.size(); ++i)
        start();
    const auto running = [&] {
        return std::any_of(workers.begin(), workers.end(),
            [](const Worker &worker) { return worker.process.state() != QProcess::NotRunning; });
    };
    while (running())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    line.clear();
    if (interrupts.received()) {
        printLine(stderr, QStringLiteral("speakdesk-convert: 已中止，正在写的文件没有留下。"));
        return 128 + interrupts.received();
    }
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const ConvertOptions options = ConvertOptions::parse(arguments);
    switch (options.action) {
    case ConvertOptions::Action::Help:
        std::fputs(ConvertOptions::usage().toUtf8().constData(), stdout);
        return 0;
    case ConvertOptions::Action::Version:
        std::printf("speakdesk-convert %s\n", SPEAKDESK_VERSION);
        return 0;
    case ConvertOptions::Action::Error:
        printLine(stderr,
            QStringLiteral("speakdesk-convert: %1\n请用 speakdesk-convert --help 查看用法。").arg(options.error));
        return UsageError;
    case ConvertOptions::Action::ListVoices:
    case ConvertOptions::Action::Convert:
        break;
    }
    QCoreApplication app(argc, argv);
    platform::InterruptWatch interrupts;
    try {
        if (options.action == ConvertOptions::Action::ListVoices)
            return listVoices();
        if (options.worker)
            return convertForParent(options, interrupts);
        if (options.jobs > 1 && options.files.size() > 1)
            return convertInWorkers(options, interrupts);
        return convertAll(options, interrupts);
    } catch (const platform::SpError &error) {
        printLine(stderr, QStringLiteral("speakdesk-convert: 语音引擎无法使用：") + error.description());
        return SomeFailed;
    }
}
