#include "FileReplacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QString systemError(const char *what, int code = errno)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(code));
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
    // Closes now, reporting the error a delayed write may give only here.
    bool close()
    {
        const int result = ::close(fd);
        fd = -1;
        return result == 0;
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
        *error = systemError("cannot open the folder");
        return false;
    }
    if (::flock(descriptor.get(), LOCK_EX | LOCK_NB) != 0) {
        *error = errno == EWOULDBLOCK ? QStringLiteral("another update of this folder is running")
                                      : systemError("cannot lock the folder");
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

} // namespace

struct FileReplacement::Private
{
    QString folder;
    QByteArray destinationName;
    QByteArray prefix;
    Descriptor lockedFolder;
    Descriptor temporary;
    QByteArray temporaryName;
    std::unique_ptr<QIODevice> content;
    bool committed = false;

    bool createTemporary(QString *error)
    {
        const QByteArray base = prefix + QByteArray::number(QCoreApplication::applicationPid());
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = attempt == 0 ? base : base + '-' + QByteArray::number(attempt);
            const int fd = ::openat(lockedFolder.get(), name.constData(),
                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0) {
                temporary.reset(fd);
                temporaryName = name;
                return true;
            }
            if (errno != EEXIST) {
                *error = systemError("cannot create the temporary file");
                return false;
            }
        }
        *error = QStringLiteral("no free temporary file name");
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

FileReplacement::~FileReplacement()
{
    d->content.reset();
    if (!d->committed && !d->temporaryName.isEmpty())
        ::unlinkat(d->lockedFolder.get(), d->temporaryName.constData(), 0);
}

bool FileReplacement::open(QString *error)
{
    if (!lockFolder(d->folder, d->lockedFolder, error))
        return false;
    removeStale(d->lockedFolder.get(), d->prefix);
    if (!d->createTemporary(error))
        return false;
    // Unbuffered, so that a failing write reports the system's reason at once.
    auto content = std::make_unique<QFile>();
    if (!content->open(d->temporary.get(), QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = content->errorString();
        return false;
    }
    d->content = std::move(content);
    return true;
}

QIODevice *FileReplacement::content() const
{
    return d->content.get();
}

QString FileReplacement::temporaryPath() const
{
    return QDir(d->folder).filePath(QFile::decodeName(d->temporaryName));
}

bool FileReplacement::commit(QString *error)
{
    d->content.reset();
    if (::fsync(d->temporary.get()) != 0) {
        *error = systemError("cannot write the new file to disk");
        return false;
    }
    if (::fchmod(d->temporary.get(), d->destinationMode()) != 0) {
        *error = systemError("cannot set the new file's permissions");
        return false;
    }
    if (!d->temporary.close()) {
        *error = systemError("cannot close the new file");
        return false;
    }
    if (::renameat(d->lockedFolder.get(), d->temporaryName.constData(), d->lockedFolder.get(),
            d->destinationName.constData())
        != 0) {
        *error = systemError("cannot put the new file in place");
        return false;
    }
    d->committed = true;
    // The rename itself must reach the disk, or a power cut could bring the old file back.
    if (::fsync(d->lockedFolder.get()) != 0) {
        *error = systemError("cannot write the folder to disk");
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
