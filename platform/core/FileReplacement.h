#pragma once

#include <QString>
#include <memory>

class QIODevice;

namespace platform {

class ReadOnlyFile;

// Puts a new version of a file in place so that the destination is always either the whole
// old file or the whole new one. The new content goes to an unnamed file in the destination's
// folder, so nothing can take its place or write into it by name while it is written and
// checked. At the end it gets a temporary name, is exchanged with the destination atomically,
// and the destination is checked to be that very file (device and inode): when another file
// took the temporary name meanwhile, the exchange is undone and the commit fails. While open,
// the replacement holds a lock on the destination's folder: a second replacement there fails
// instead of waiting. Temporary names are "." + the destination's name + ".new-" + a suffix.
class FileReplacement
{
public:
    explicit FileReplacement(const QString &destination);
    // Removes the temporary file unless it was committed.
    ~FileReplacement();
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    // Takes the lock, removes temporary files a killed replacement left, creates the new file.
    bool open(QString *error);
    // The new file, open for writing.
    QIODevice *content() const;
    // The new file as written, for reading (through its own descriptor, not by name).
    std::unique_ptr<ReadOnlyFile> written() const;
    // Writes the new file to disk, puts it in place of the destination (see above), gives it
    // the destination's permissions (0755 for a new file) and writes the folder to disk.
    bool commit(QString *error);

    // What open does first, for a program that starts: leftovers of a killed replacement are
    // removed, unless a replacement in that folder is running now.
    static void removeStaleFiles(const QString &destination);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
