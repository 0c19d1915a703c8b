/*
 * Holds one descriptor and reads through it by position, so no call depends on where an earlier
 * one stopped. A negative descriptor marks a file that is not open, and each read checks for it
 * first. readAll() clears and sets the too-large flag, so tooLarge() has meaning only after it.
 */
#include "ReadOnlyFile.h"

#include "RegularFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

ReadOnlyFile::ReadOnlyFile(const QString &path)
    : fd(openRegularFile(path, FileAccess::Read, m_error))
{
}

ReadOnlyFile::ReadOnlyFile(int descriptor)
    : fd(descriptor)
{
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (fd >= 0)
        ::close(fd);
}

std::int64_t ReadOnlyFile::size() const
{
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return info.st_size;
}

bool ReadOnlyFile::readAt(std::int64_t offset, void *buffer, std::int64_t count) const
{
    if (fd < 0 || offset < 0 || count < 0)
        return false;
    return ::pread(fd, buffer, size_t(count), off_t(offset)) == ssize_t(count);
}

QString ReadOnlyFile::tooLargeReason(std::int64_t limit) const
{
    // A file can report 0 bytes and still exceed the limit, so the size named is at least limit +
    // 1.
    return QStringLiteral("The file is too large to show: %1 bytes, at most %2 bytes can be opened.")
        .arg(std::max<std::int64_t>(size(), limit + 1))
        .arg(limit);
}

std::optional<QByteArray> ReadOnlyFile::readAll(std::int64_t limit)
{
    m_tooLarge = false;
    if (fd < 0)
        return std::nullopt;
    if (size() > limit) {
        m_tooLarge = true;
        return std::nullopt;
    }
    QByteArray bytes;
    // The spare byte lets the loop meet the end without growing: a 10-byte file gets 11 bytes,
    // reads 10, then 0.
    bytes.resize(qsizetype(std::max<std::int64_t>(size(), 0) + 1));
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > limit) {
                m_tooLarge = true;
                return std::nullopt;
            }
            // Growth stops at limit + 1, where one byte too many proves the excess: with limit
            // 5000 and reported size 0 the buffer goes 1, 4098, 5001.
            bytes.resize(qsizetype(std::min<std::int64_t>(std::int64_t(filled) * 2 + 4096, limit + 1)));
        }
        const ssize_t read = ::pread(fd, bytes.data() + filled, size_t(bytes.size() - filled), off_t(filled));
        if (read < 0) {
            if (errno == EINTR)
                continue;
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return std::nullopt;
        }
        if (read == 0)
            break;
        filled += read;
    }
    if (filled > limit) {
        m_tooLarge = true;
        return std::nullopt;
    }
    bytes.truncate(filled);
    return bytes;
}

} // namespace platform
