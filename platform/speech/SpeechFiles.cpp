#include "SpeechFiles.h"

#include "SpError.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cerrno>
#include <iconv.h>
#include <sndfile.h>

namespace platform {

namespace {
QString codePage()
{
    const QString setting = qEnvironmentVariable("SPEAKDESK_CODE_PAGE");
    return setting.isEmpty() ? QStringLiteral("GBK") : setting;
}

QString fromCodePage(const QByteArray &bytes, const QString &name)
{
    iconv_t cd = iconv_open("UTF-8", name.toLatin1().constData());
    if (cd == iconv_t(-1)) {
        qWarning(
            "Speech: the code page \"%s\" is unknown; the file is read as Latin-1.", qUtf8Printable(name));
        return QString::fromLatin1(bytes);
    }
    QByteArray out;
    out.resize(bytes.size() * 3 + 16);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG)
            break; // cannot happen with three bytes out per byte in
        // An invalid or cut-off sequence: keep going with a replacement character.
        ++in;
        --inLeft;
        if (outLeft >= 3) {
            memcpy(outPtr, "\xEF\xBF\xBD", 3);
            outPtr += 3;
            outLeft -= 3;
        }
    }
    iconv_close(cd);
    out.truncate(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text.startsWith(QChar::ByteOrderMark) ? text.mid(1) : text;
    return fromCodePage(bytes, codePage());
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
