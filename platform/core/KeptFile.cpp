#include "KeptFile.h"

#include <QFile>
#include <sys/stat.h>

namespace platform {

KeptFile::KeptFile() = default;
KeptFile::~KeptFile() = default;

const ReadOnlyFile *KeptFile::use(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        m_file.reset();
        return nullptr;
    }
    if (m_file && path == m_path && quint64(info.st_dev) == m_device && quint64(info.st_ino) == m_inode)
        return m_file.get();
    // Should the path change between the look and the open, the next use sees another file than
    // the one noted and opens it again.
    m_file = std::make_unique<ReadOnlyFile>(path);
    if (!m_file->isOpen()) {
        m_file.reset();
        return nullptr;
    }
    m_path = path;
    m_device = quint64(info.st_dev);
    m_inode = quint64(info.st_ino);
    return m_file.get();
}

} // namespace platform
