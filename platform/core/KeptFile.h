#pragma once

#include "ReadOnlyFile.h"

#include <QString>
#include <memory>

namespace platform {

// A regular file kept open for reading across calls, for a caller that reads the same file
// again and again (a dictionary lookup on every keystroke). Each use looks at the path once: a
// path that no longer names a regular file gives nothing and is never opened; one that names
// another file than before (replaced, say, by an update) is opened afresh. Reads still see the
// file's present contents. One object per thread.
class KeptFile
{
public:
    KeptFile();
    ~KeptFile();
    KeptFile(const KeptFile &) = delete;
    KeptFile &operator=(const KeptFile &) = delete;

    // The file at path, open; nullptr when it cannot be opened. Valid until the next use.
    const ReadOnlyFile *use(const QString &path);

private:
    QString m_path;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    std::unique_ptr<ReadOnlyFile> m_file;
};

} // namespace platform
