#pragma once

#include <QString>

namespace updater {

// The server's answer to the update check means "a newer reader exists": "已更新" once leading
// and trailing spaces (U+0020 only) are removed.
bool isPositiveReply(const QString &reply);

} // namespace updater
