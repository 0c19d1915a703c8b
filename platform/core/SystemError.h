#pragma once

#include <QString>

namespace platform {

// What a system error number means, in Chinese for the errors a user can do something about
// (a full disk, a read-only folder, missing permissions), else in the system's words.
QString describeSystemError(int code);

} // namespace platform
