#pragma once

class QString;

namespace platform {

// The shell's "open" verb: shows an address (a web page, a file) with the desktop's handler
// for it. False when no handler could be started.
bool shellOpen(const QString &address);

} // namespace platform
