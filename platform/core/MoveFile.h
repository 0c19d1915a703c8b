#pragma once

#include <QString>

namespace platform {

// Renames from to to in one step (rename(2)): whoever looks at to sees nothing, the old file or
// the whole new one. Without replace an existing to is kept and the move fails, also when to
// appeared only just now. Returns why the move failed (in Chinese where the person can do
// something about it), empty when it was made.
QString moveFile(const QString &from, const QString &to, bool replace);

} // namespace platform
