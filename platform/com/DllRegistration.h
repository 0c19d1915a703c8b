#pragma once

#include "ComTypes.h"

#include <QString>

namespace platform {

// Loads a component library by bare file name (program folder first, then the library
// path) and calls its DllRegisterServer. A missing library or entry point gives E_FAIL.
HRESULT callDllRegisterServer(const QString &libraryFileName);

} // namespace platform
