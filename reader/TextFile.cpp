#include "TextFile.h"

#include <CodePage.h>
#include <QFile>
#include <TextFileDecoding.h>
#include <new>

namespace reader {

std::optional<QString> readAnsiTextFile(const QString &path, QString &error, qint64 sizeLimit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    const qint64 size = file.size();
    if (size > sizeLimit) {
        error = QStringLiteral("The file is too large to show: %1 bytes, at most %2 bytes can be opened.")
                    .arg(size)
                    .arg(sizeLimit);
        return std::nullopt;
    }
    try {
        const QByteArray bytes = file.read(size);
        if (bytes.size() != size) {
            error = file.error() != QFileDevice::NoError
                ? file.errorString()
                : QStringLiteral("The file could not be read whole.");
            return std::nullopt;
        }
        std::optional<QString> text = platform::decodeTextFile(bytes);
        if (!text)
            error = QStringLiteral("The code page \"%1\" is not available.")
                        .arg(QString::fromLatin1(platform::ansiCodePage()));
        return text;
    } catch (const std::bad_alloc &) {
        error = QStringLiteral("Not enough memory to open the file (%1 bytes).").arg(size);
        return std::nullopt;
    }
}

} // namespace reader
