#pragma once

namespace reader {

// The Read program on a running QApplication: loads the window, shows it and runs until it
// closes. Returns the exit code; a failed start-up ends at once without showing the window.
int runRead();

} // namespace reader
