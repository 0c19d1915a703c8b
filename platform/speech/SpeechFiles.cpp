/*
 * Tells wave files from text files, reads and decodes text whole, and reads waves block by block
 * as mono samples. checkSpeechFile runs before speech is queued, so its errors reach the caller of
 * speak; the content is read later by readTextFile or WaveReader, which check again because the
 * file may have changed in between. Failures to open are thrown as SpError with the path in the
 * message.
 */
#include "SpeechFiles.h"

#include "SpError.h"

#include <CodePage.h>
#include <QDebug>
#include <QFileInfo>
#include <ReadOnlyFile.h>
#include <RegularFile.h>
#include <TextFileDecoding.h>
#include <sndfile.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {
QString decodeText(const QByteArray &bytes)
{
    if (const std::optional<QString> decoded = decodeTextFile(bytes))
        return *decoded;
    qWarning(
        "Speech: the code page \"%s\" is unknown; the file is read as Latin-1.", ansiCodePage().constData());
    return QString::fromLatin1(bytes);
}

[[noreturn]] void cannotOpen(const QString &path, const QString &why)
{
    // Existence is tested only once opening has failed, to give a missing file its own error code.
    if (!QFileInfo::exists(path))
        throw SpError(SpErrorCode::FileNotFound, QStringLiteral("The file \"%1\" does not exist.").arg(path));
    throw SpError(SpErrorCode::FileError, QStringLiteral("Cannot open \"%1\": %2").arg(path, why));
}

[[noreturn]] void tooLargeToSpeak(const QString &path, qint64 size)
{
    throw SpError(SpErrorCode::FileError,
        QStringLiteral("\"%1\" is too large to speak: %2 bytes, at most %3 bytes can be spoken.")
            .arg(path)
            .arg(size)
            .arg(LargestTextFile));
}
} // namespace

SpeechJob::Source checkSpeechFile(const QString &path)
{
    ReadOnlyFile file(path);
    if (!file.isOpen())
        cannotOpen(path, file.errorString());
    char head[12];
    // Bytes 4 to 7 hold the RIFF size and are not compared. A RIFF file of another kind, such as
    // AVI, counts as text.
    if (!(file.readAt(0, head, sizeof head) && QByteArrayView(head, 4) == "RIFF"
            && QByteArrayView(head + 8, 4) == "WAVE")) {
        if (file.size() > LargestTextFile)
            tooLargeToSpeak(path, file.size());
        return SpeechJob::TextFile;
    }
    // Opened only for the constructor's checks, which throw for a wave that cannot be played.
    WaveReader check(path);
    return SpeechJob::WaveFile;
}

QString readTextFile(const QString &path)
{
    ReadOnlyFile file(path);
    if (!file.isOpen())
        cannotOpen(path, file.errorString());
    const std::optional<QByteArray> bytes = file.readAll(LargestTextFile);
    // The file may have shrunk since the read, so the size reported is at least one byte over the
    // limit.
    if (!bytes && file.tooLarge())
        tooLargeToSpeak(path, std::max<qint64>(file.size(), LargestTextFile + 1));
    if (!bytes)
        cannotOpen(path, file.errorString());
    return decodeText(*bytes);
}

struct WaveReader::Private
{
    int fd = -1;
    SNDFILE *file = nullptr;
    SF_INFO info {};
    std::vector<qint16> frames;

    ~Private()
    {
        // Opened with SF_FALSE, libsndfile leaves the descriptor open, so it is closed here, after
        // sf_close. This also runs when the WaveReader constructor throws, as d is complete by
        // then.
        if (file)
            sf_close(file);
        if (fd >= 0)
            ::close(fd);
    }
};

WaveReader::WaveReader(const QString &path)
    : d(std::make_unique<Private>())
{
    QString error;
    d->fd = openRegularFile(path, FileAccess::Read, error);
    if (d->fd < 0)
        cannotOpen(path, error);
    d->file = sf_open_fd(d->fd, SFM_READ, &d->info, SF_FALSE);
    // Rates outside what the converter takes are as unplayable as a broken header.
    const bool playable = d->file && d->info.channels > 0 && d->info.samplerate >= 1000
        && d->info.samplerate <= 768000 && d->info.frames > 0;
    if (!playable)
        throw SpError(SpErrorCode::FileError,
            QStringLiteral("\"%1\" is not a wave file that can be played: %2")
                .arg(path,
                    d->file ? QStringLiteral("it holds no playable audio")
                            : QString::fromLocal8Bit(sf_strerror(nullptr))));
}

WaveReader::~WaveReader() = default;

int WaveReader::sampleRate() const
{
    return d->info.samplerate;
}

qsizetype WaveReader::read(qint16 *mono, qsizetype count)
{
    const int channels = d->info.channels;
    // count is in frames, one sample per channel: 4096 stereo frames need 8192 values.
    d->frames.resize(std::size_t(count * channels));
    const sf_count_t read = sf_readf_short(d->file, d->frames.data(), count);
    for (sf_count_t i = 0; i < read; ++i) {
        int sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += d->frames[std::size_t(i * channels + c)];
        // The mean stays within 16 bits: stereo 1000 and -400 give 600 / 2 = 300.
        mono[i] = qint16(sum / channels);
    }
    return qsizetype(std::max<sf_count_t>(read, 0));
}

} // namespace platform
