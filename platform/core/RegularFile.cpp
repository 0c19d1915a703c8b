#include "RegularFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
QString notRegular(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("It is a folder, not a file.");
    if (S_ISFIFO(mode))
        return QStringLiteral("It is a pipe (FIFO), not a regular file.");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("It is a device, not a regular file.");
    return QStringLiteral("It is not a regular file.");
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

int openRegularFile(const QString &path, FileAccess access, QString &error)
{
    const QByteArray name = QFile::encodeName(path);
    // Looked at first, so that a device is never even opened; checked again on what was opened.
    struct stat info;
    if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        error = notRegular(info.st_mode);
        return -1;
    }
    const int flags
        = (access == FileAccess::Read ? O_RDONLY : O_WRONLY | O_CREAT) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    const int fd = ::open(name.constData(), flags, 0666);
    if (fd < 0) {
        error = systemError(errno);
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISREG(info.st_mode) ? systemError(errno) : notRegular(info.st_mode);
        ::close(fd);
        return -1;
    }
    // Reads of a regular file never wait on O_NONBLOCK, so a reader keeps it (a dictionary
    // lookup per keystroke spares the two calls); a writer clears it before writing.
    if (access == FileAccess::Write
        && (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || ::ftruncate(fd, 0) != 0)) {
        error = systemError(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

QString notRegularFile(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode))
        return {};
    return notRegular(info.st_mode);
}

} // namespace platform
