#pragma once

#include <QString>

namespace reader {

// The Read program on a running QApplication: loads the window, shows it with the file (if any)
// opened and runs until it closes. A file goes to a reader already running instead, when there
// is one. Returns the exit code; a failed start-up ends at once without showing the window.
int runRead(const QString &file = {});

} // namespace reader
