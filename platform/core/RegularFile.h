#pragma once

#include <QString>

namespace platform {

enum class FileAccess {
    Read,
    Write, // creates the file when it is missing, and empties it
};

// Opens a file without ever waiting: a FIFO would block the program until someone opens its other
// end, and a device or a folder is no file to read or to write speech into, so only a regular
// file is opened. Returns the descriptor (close-on-exec, blocking from here on), or -1 with error
// set to a description.
int openRegularFile(const QString &path, FileAccess access, QString &error);

// What path is when it exists and is no regular file ("It is a folder, not a file."); empty for a
// regular file or nothing. A file written through a temporary file and a rename must not replace
// such a path: the rename would put a file where a device, FIFO or folder was.
QString notRegularFile(const QString &path);

} // namespace platform
