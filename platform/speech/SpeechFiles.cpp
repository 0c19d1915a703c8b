#include "SpeechFiles.h"

#include "SpError.h"

#include <CodePage.h>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <TextFileDecoding.h>
#include <sndfile.h>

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
} // namespace

SpeechJob::Source checkSpeechFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile())
        throw SpError(SpErrorCode::FileNotFound, QStringLiteral("The file \"%1\" does not exist.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw SpError(
            SpErrorCode::FileError, QStringLiteral("Cannot open \"%1\": %2").arg(path, file.errorString()));
    const QByteArray head = file.read(12);
    if (!(head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE"))
        return SpeechJob::TextFile;
    SF_INFO info {};
    SNDFILE *wave = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    const QString problem
        = wave ? QStringLiteral("it holds no playable audio") : QString::fromLocal8Bit(sf_strerror(nullptr));
    // Rates outside what the converter takes are as unplayable as a broken header.
    const bool playable = wave && info.channels > 0 && info.samplerate >= 1000 && info.samplerate <= 768000
        && info.frames > 0;
    if (wave)
        sf_close(wave);
    if (!playable)
        throw SpError(SpErrorCode::FileError,
            QStringLiteral("\"%1\" is not a wave file that can be played: %2").arg(path, problem));
    return SpeechJob::WaveFile;
}

QString readTextFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SpError(SpErrorCode::FileNotFound,
            QStringLiteral("Cannot open \"%1\": %2").arg(path, file.errorString()));
    return decodeText(file.readAll());
}

} // namespace platform
