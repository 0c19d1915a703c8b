#pragma once

#include <QStringList>

namespace platform {

// Turns a dialog filter "desc|pattern|desc|pattern" (patterns separated by ';') into Qt
// name filters "desc (p1 p2)". "*.*" means every file. A trailing unpaired description is
// dropped.
QStringList qtNameFilters(const QString &filter);

} // namespace platform
