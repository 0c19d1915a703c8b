/*
 * Writes bytes to a device in a loop and builds the safe replacement of a file on it. Both
 * functions report failure as a non-empty reason, so an empty string means success.
 */
#include "WriteAll.h"

#include <QIODevice>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace platform {

QString writeAll(QIODevice &device, QByteArrayView bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 count = device.write(bytes.data() + written, bytes.size() - written);
        // Zero counts as failure too, since the loop would otherwise repeat without advancing.
        if (count <= 0) {
            const QString reason = device.errorString();
            // QIODevice says "Unknown error" when the device set no reason of its own.
            return reason.isEmpty() || reason == QLatin1String("Unknown error")
                ? QString::fromLocal8Bit(std::strerror(ENOSPC))
                : reason;
        }
        written += count;
    }
    return {};
}

QString saveFileContents(const QString &path, QByteArrayView bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Returning before commit() makes QSaveFile discard its temporary file, leaving the old one
    // untouched.
    if (QString failure = writeAll(file, bytes); !failure.isEmpty())
        return failure;
    return file.commit() ? QString() : file.errorString();
}

} // namespace platform
