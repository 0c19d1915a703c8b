/*
 * Turns a path into text: what platform::isDocumentFile accepts goes to the document extractor,
 * and other files are read whole and decoded. openFailureHeadline asks the same question, so its
 * wording fits the way the file was read.
 */
#include "TextFile.h"

#include <CodePage.h>
#include <ReadOnlyFile.h>
#include <TextFileDecoding.h>
#include <documents/DocumentText.h>
#include <new>

namespace reader {

std::optional<QString> readAnsiTextFile(const QString &path, QString &error, qint64 sizeLimit)
{
    platform::ReadOnlyFile file(path);
    if (!file.isOpen()) {
        error = file.errorString();
        return std::nullopt;
    }
    // Covers both reading and decoding, as either can run out of memory on a large file. The file
    // object stands outside, so the handler can still ask its size.
    try {
        const std::optional<QByteArray> bytes = file.readAll(sizeLimit);
        if (!bytes) {
            error = file.tooLarge() ? file.tooLargeReason(sizeLimit) : file.errorString();
            return std::nullopt;
        }
        std::optional<QString> text = platform::decodeTextFile(*bytes);
        if (!text)
            error = QStringLiteral("The code page \"%1\" is not available.")
                        .arg(QString::fromLatin1(platform::ansiCodePage()));
        return text;
    } catch (const std::bad_alloc &) {
        error = QStringLiteral("Not enough memory to open the file (%1 bytes).").arg(file.size());
        return std::nullopt;
    }
}

std::optional<QString> readTextOrDocument(const QString &path, QString &error, std::stop_token stop)
{
    // stop reaches only the extractor; a text file is bounded by the default size limit instead.
    if (!platform::isDocumentFile(path))
        return readAnsiTextFile(path, error);
    platform::DocumentLimits limits;
    limits.stop = std::move(stop);
    return platform::extractDocumentText(path, error, limits);
}

QString openFailureHeadline(const QString &path)
{
    return platform::isDocumentFile(path) ? QStringLiteral("无法打开文档") : QStringLiteral("无法打开文本文件");
}

} // namespace reader
