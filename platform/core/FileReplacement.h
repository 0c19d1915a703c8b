#pragma once

#include <QString>
#include <memory>

class QIODevice;

namespace platform {

// Puts a new version of a file in place so that the destination is always either the whole
// old file or the whole new one. The new content goes to a temporary file beside the
// destination, newly created (never through a name or link that already exists), and replaces
// the destination by rename(2) once it is complete and on disk. While open, the replacement
// holds a lock on the destination's folder: a second replacement there fails instead of
// waiting. Temporary files are named "." + the destination's name + ".new-" + a suffix.
class FileReplacement
{
public:
    explicit FileReplacement(const QString &destination);
    // Removes the temporary file unless it was committed.
    ~FileReplacement();
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    // Takes the lock, removes temporary files a killed replacement left, creates the new one.
    bool open(QString *error);
    // The temporary file, open for writing.
    QIODevice *content() const;
    QString temporaryPath() const;
    // Writes the temporary file to disk, gives it the destination's permissions (0755 for a
    // new file), renames it over the destination and writes the folder entry to disk.
    bool commit(QString *error);

    // What open does first, for a program that starts: leftovers of a killed replacement are
    // removed, unless a replacement in that folder is running now.
    static void removeStaleFiles(const QString &destination);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform
