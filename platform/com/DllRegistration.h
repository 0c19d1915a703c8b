#pragma once

#include <QString>

#include <cstdint>

namespace platform {

// Result codes of the component model.
using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

// Loads a component library by bare file name (program folder first, then the library
// path) and calls its DllRegisterServer. A missing library or entry point gives E_FAIL.
HRESULT callDllRegisterServer(const QString &libraryFileName);

} // namespace platform
