/*
 * Speaks one text or document into a sound file, with subtitles when asked for, and reports the
 * outcome in the returned value. Control passes from the checks on the target, through reading on
 * a second thread and asynchronous speech into a temporary file, to the rename. Both waits run the
 * event loop on the calling thread, which is how progress and interrupts get through.
 */
#include "FileConversion.h"

#include "ConvertOptions.h"
#include "SoundFileExport.h"
#include "TextFile.h"

#include <MoveFile.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>
#include <SpError.h>
#include <SpVoice.h>
#include <atomic>
#include <thread>

namespace reader {

namespace {

// Long enough to cost nothing, short enough that the end of the speech, which wakes no event of
// its own, is seen at once.
constexpr int TickMs = 50;

// Runs the program's events until done, waking at least every tick.
void runEventsUntil(const std::function<bool()> &done)
{
    QTimer tick;
    tick.start(TickMs);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The file's text as "来自文件" reads it, on a thread of its own so that an interrupt is heard
// while a large document is read.
std::optional<QString> readText(const QString &file, QString &error, const std::function<bool()> &stopped)
{
    std::stop_source stop;
    std::optional<QString> text;
    std::atomic<bool> finished = false;
    // The thread writes to this frame's text and error, so they may be read only after the join.
    std::thread reader([&] {
        text = readTextOrDocument(file, error, stop.get_token());
        finished = true;
    });
    // A stop is only a request: the wait goes on until the reader has returned. The reader wakes
    // no event either, so the tick is what notices finished.
    runEventsUntil([&] {
        if (stopped())
            stop.request_stop();
        return finished.load();
    });
    reader.join();
    return text;
}

} // namespace

FileConversion FileConversion::run(platform::SpVoice &voice, const ConvertOptions &options, const QString &file,
    const std::function<void(double)> &progress, const std::function<bool()> &stopped)
{
    FileConversion result;
    result.output = options.outputFor(file);
    if (!options.overwrite && QFileInfo::exists(result.output)) {
        result.error = QStringLiteral("“%1”已存在；要覆盖它请加上 --overwrite。").arg(result.output);
        return result;
    }
    const QFileInfo output(result.output);
    if (!output.dir().exists()) {
        result.error = QStringLiteral("输出文件夹“%1”不存在。").arg(options.outputDir);
        return result;
    }
    QString reason;
    const std::optional<QString> text = readText(file, reason, stopped);
    if (stopped()) {
        result.interrupted = true;
        return result;
    }
    if (!text) {
        result.error = openFailureHeadline(file) + QStringLiteral("：") + reason;
        return result;
    }
    if (text->trimmed().isEmpty()) {
        result.error = QStringLiteral("文件里没有可以朗读的文字。");
        return result;
    }

    // For "a.mp3" and process 4321 this is ".a.mp3.part-4321"; the process id keeps parallel
    // workers apart. Staying in the target's folder lets the last step be a rename.
    const QString temporary = output.dir().filePath(
        QStringLiteral(".%1.part-%2").arg(output.fileName()).arg(QCoreApplication::applicationPid()));
    // Declared outside the try block, so it runs after the export in there is destroyed, on each
    // early return and after an exception.
    auto removeTemporary = qScopeGuard([&] { QFile::remove(temporary); });
    const bool subtitled = options.subtitles != Subtitles::Formats();
    try {
        SoundFileExport sound(temporary, options.fileType, options.audioFormat);
        voice.setAllowAudioOutputFormatChangesOnNextSet(false);
        voice.setAudioOutputStream(sound.stream());
        sound.speak(voice, *text, platform::SVSFlagsAsync, subtitled);
        runEventsUntil([&] {
            // The blank check above keeps the divisor from being zero; 500 written of 2000 gives
            // 0.25.
            progress(double(sound.written()) / double(text->size()));
            return stopped() || sound.done(voice);
        });
        // Asked again because the wait ends for either reason; an interrupt wins even over speech
        // that has just finished. The purge drops the queued speech before its file is closed.
        if (stopped()) {
            voice.Speak(QString(), platform::SVSFPurgeBeforeSpeak);
            sound.closeAfterFailure();
            result.interrupted = true;
            return result;
        }
        sound.close();
        // The overwrite choice is passed on once more, as the target may have appeared during the
        // speech.
        if (const QString failure = platform::moveFile(temporary, result.output, options.overwrite);
            !failure.isEmpty()) {
            result.error = QStringLiteral("无法保存“%1”：%2").arg(result.output, failure);
            return result;
        }
        // The temporary name is gone after the move. From here on the sound stays, even when a
        // subtitle failure sets error.
        removeTemporary.dismiss();
        if (subtitled) {
            if (const QString failure = sound.saveSubtitles(result.output, options.subtitles); !failure.isEmpty())
                result.error = QStringLiteral("声音已保存，但字幕保存失败：") + failure;
        }
    } catch (const platform::SpError &error) {
        result.error = QStringLiteral("保存声音文件失败：") + error.description();
    }
    return result;
}

} // namespace reader
