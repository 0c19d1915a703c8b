#pragma once

#include <QStringList>

namespace platform {

// Turns a dialog filter "desc|pattern|desc|pattern" (patterns separated by ';') into Qt
// name filters "desc (p1 p2)". "*.*" means every file. A trailing unpaired description is
// dropped. The dialog shows the descriptions alone (the patterns part hidden).
QStringList qtNameFilters(const QString &filter);

} // namespace platform
