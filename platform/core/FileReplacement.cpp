#include "FileReplacement.h"

#include "ReadOnlyFile.h"
#include "SystemError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QString systemError(const QString &what, int code = errno)
{
    return what + QStringLiteral(": ") + describeSystemError(code);
}

// A descriptor closed when the holder goes.
class Descriptor
{
public:
    Descriptor() = default;
    explicit Descriptor(int fd)
        : fd(fd)
    {
    }
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return fd; }
    bool valid() const { return fd >= 0; }
    void reset(int other = -1)
    {
        if (fd >= 0)
            ::close(fd);
        fd = other;
    }

private:
    int fd = -1;
};

QByteArray stalePrefix(const QString &destinationName)
{
    return QFile::encodeName(QLatin1Char('.') + destinationName + QStringLiteral(".new-"));
}

// The destination's folder, opened and locked; invalid when another holds the lock.
bool lockFolder(const QString &folder, Descriptor &descriptor, QString *error)
{
    descriptor.reset(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor.valid()) {
        *error = systemError(QStringLiteral("无法打开程序文件夹"));
        return false;
    }
    if (::flock(descriptor.get(), LOCK_EX | LOCK_NB) != 0) {
        *error = errno == EWOULDBLOCK ? QStringLiteral("另一个更新程序正在更新这个文件夹")
                                      : systemError(QStringLiteral("无法锁定程序文件夹"));
        descriptor.reset();
        return false;
    }
    return true;
}

void removeStale(int folder, const QByteArray &prefix)
{
    const int scan = ::dup(folder);
    DIR *entries = scan >= 0 ? ::fdopendir(scan) : nullptr;
    if (!entries) {
        if (scan >= 0)
            ::close(scan);
        return;
    }
    while (const dirent *entry = ::readdir(entries))
        if (std::strncmp(entry->d_name, prefix.constData(), prefix.size()) == 0)
            ::unlinkat(folder, entry->d_name, 0);
    ::closedir(entries);
}

// The new file as a device that writes straight to its descriptor and says why a write failed
// in the user's words.
class DescriptorWriter : public QIODevice
{
public:
    explicit DescriptorWriter(int fd)
        : fd(fd)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        ssize_t written;
        do
            written = ::write(fd, data, size_t(length));
        while (written < 0 && errno == EINTR);
        if (written < 0)
            setErrorString(describeSystemError(errno));
        return written;
    }

private:
    const int fd;
};

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

struct FileReplacement::Private
{
    QString folder;
    QByteArray destinationName;
    QByteArray prefix;
    Descriptor lockedFolder;
    Descriptor temporary;
    std::unique_ptr<QIODevice> content;

    // Gives the unnamed file a temporary name beside the destination (never over one that exists).
    bool link(QByteArray *name, QString *error)
    {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(temporary.get());
        const QByteArray base = prefix + QByteArray::number(QCoreApplication::applicationPid());
        for (int attempt = 0; attempt < 100; ++attempt) {
            *name = attempt == 0 ? base : base + '-' + QByteArray::number(attempt);
            if (::linkat(AT_FDCWD, self.constData(), lockedFolder.get(), name->constData(), AT_SYMLINK_FOLLOW)
                == 0)
                return true;
            if (errno != EEXIST) {
                *error = systemError(QStringLiteral("无法给新文件命名"));
                return false;
            }
        }
        *error = QStringLiteral("找不到可用的临时文件名");
        return false;
    }

    // Puts the named new file in place of the destination and makes sure the destination is now
    // this very file; otherwise undoes the swap.
    bool install(const QByteArray &name, QString *error)
    {
        const int dir = lockedFolder.get();
        struct stat info;
        const bool replacing = ::fstatat(dir, destinationName.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        if (::renameat2(dir, name.constData(), dir, destinationName.constData(),
                replacing ? RENAME_EXCHANGE : RENAME_NOREPLACE)
            != 0) {
            *error = systemError(QStringLiteral("无法把新文件放到位"));
            ::unlinkat(dir, name.constData(), 0);
            return false;
        }
        struct stat mine;
        struct stat placed;
        if (::fstat(temporary.get(), &mine) == 0
            && ::fstatat(dir, destinationName.constData(), &placed, AT_SYMLINK_NOFOLLOW) == 0
            && sameFile(mine, placed)) {
            // The old file, now under the temporary name.
            if (replacing)
                ::unlinkat(dir, name.constData(), 0);
            return true;
        }
        // Another file took the temporary name before the exchange: the old file goes back.
        if (replacing) {
            ::renameat2(dir, name.constData(), dir, destinationName.constData(), RENAME_EXCHANGE);
            ::unlinkat(dir, name.constData(), 0);
        } else {
            ::unlinkat(dir, destinationName.constData(), 0);
        }
        *error = QStringLiteral("检查过的新文件在安装前被另一个文件替换了");
        return false;
    }

    mode_t destinationMode() const
    {
        struct stat info;
        if (::fstatat(lockedFolder.get(), destinationName.constData(), &info, 0) == 0)
            return info.st_mode & 07777;
        return 0755;
    }
};

FileReplacement::FileReplacement(const QString &destination)
    : d(std::make_unique<Private>())
{
    const QFileInfo info(destination);
    d->folder = info.absolutePath();
    d->destinationName = QFile::encodeName(info.fileName());
    d->prefix = stalePrefix(info.fileName());
}

// The new file has no name until commit, so closing it is all it takes to remove it.
FileReplacement::~FileReplacement() = default;

bool FileReplacement::open(QString *error)
{
    if (!lockFolder(d->folder, d->lockedFolder, error))
        return false;
    removeStale(d->lockedFolder.get(), d->prefix);
    d->temporary.reset(::openat(d->lockedFolder.get(), ".", O_RDWR | O_TMPFILE | O_CLOEXEC, 0600));
    if (!d->temporary.valid()) {
        *error = systemError(QStringLiteral("无法创建临时文件"));
        return false;
    }
    d->content = std::make_unique<DescriptorWriter>(d->temporary.get());
    return true;
}

QIODevice *FileReplacement::content() const
{
    return d->content.get();
}

std::unique_ptr<ReadOnlyFile> FileReplacement::written() const
{
    return std::make_unique<ReadOnlyFile>(::fcntl(d->temporary.get(), F_DUPFD_CLOEXEC, 0));
}

bool FileReplacement::commit(QString *error)
{
    d->content.reset();
    if (::fsync(d->temporary.get()) != 0) {
        *error = systemError(QStringLiteral("无法把新文件写入磁盘"));
        return false;
    }
    // Not writable while it has a name others can see; the destination's permissions once in place.
    const mode_t mode = d->destinationMode();
    if (::fchmod(d->temporary.get(), mode & ~mode_t(0222)) != 0) {
        *error = systemError(QStringLiteral("无法设置新文件的权限"));
        return false;
    }
    QByteArray name;
    if (!d->link(&name, error) || !d->install(name, error))
        return false;
    if (::fchmod(d->temporary.get(), mode) != 0) {
        *error = systemError(QStringLiteral("无法设置新文件的权限"));
        return false;
    }
    // The rename itself must reach the disk, or a power cut could bring the old file back.
    if (::fsync(d->lockedFolder.get()) != 0) {
        *error = systemError(QStringLiteral("无法把程序文件夹写入磁盘"));
        return false;
    }
    return true;
}

void FileReplacement::removeStaleFiles(const QString &destination)
{
    const QFileInfo info(destination);
    Descriptor folder;
    QString ignored;
    if (lockFolder(info.absolutePath(), folder, &ignored))
        removeStale(folder.get(), stalePrefix(info.fileName()));
}

} // namespace platform
