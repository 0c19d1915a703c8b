#pragma once

#include <QString>

namespace platform {

// The folder of the running executable, where the deliverables are installed side by side.
QString programFolder();

// Path for a file we keep in the program folder. When that folder cannot be written
// (an installed, read-only folder) the user's data folder is used instead, said once on stderr.
QString writableProgramFile(const QString &fileName);

} // namespace platform
