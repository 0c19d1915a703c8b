#include "MoveFile.h"

#include "SystemError.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

QString moveFile(const QString &from, const QString &to, bool replace)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    int result = 0;
    if (replace) {
        result = ::rename(source.constData(), target.constData());
    } else {
        result = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
        // A file system without the flag: a hard link fails on an existing name just the same.
        if (result != 0 && errno == EINVAL) {
            result = ::link(source.constData(), target.constData());
            if (result == 0)
                ::unlink(source.constData());
        }
    }
    return result == 0 ? QString() : describeSystemError(errno);
}

} // namespace platform
