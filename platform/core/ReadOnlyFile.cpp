#include "ReadOnlyFile.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

ReadOnlyFile::ReadOnlyFile(const QString &path)
    : fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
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

} // namespace platform
