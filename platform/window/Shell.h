#pragma once

class QString;

namespace platform {

// The shell's "open" verb: shows an address (a web page, a file) with the desktop's handler
// for it. False when no handler could be started.
bool shellOpen(const QString &address);

// Starts a program in a window of its own and returns at once, without waiting for it; it runs
// in its own folder. Empty when it started, else why not.
QString startProgram(const QString &path);

// Runs a script through /bin/sh with no terminal window (hidden) and returns at once; it runs in
// its own folder. Empty when it started, else why not.
QString startHiddenScript(const QString &path);

} // namespace platform
