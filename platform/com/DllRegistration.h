#pragma once

#include "ComTypes.h"

#include <QString>

namespace platform {

// Loads a component library by bare file name (program folder first, then the library
// path) and calls its DllRegisterServer. A missing library or entry point gives E_FAIL.
HRESULT callDllRegisterServer(const QString &libraryFileName);

// What both programs do when their window is created: register the Internet transfer control,
// the common dialog control and the dictionary control, in that order. The results are
// ignored: a missing library only means its control is unavailable later.
void registerProgramComponents();

} // namespace platform
