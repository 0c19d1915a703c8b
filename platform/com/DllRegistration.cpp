/*
 * Loads component libraries and runs their self-registration entry point, one after another for
 * the fixed set of controls the programs use.
 */
#include "DllRegistration.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace platform {

HRESULT callDllRegisterServer(const QString &libraryFileName)
{
    const QString local = QDir(programFolder()).filePath(libraryFileName);
    // Destroying the QLibrary does not unload the library, so it stays in memory after this
    // function returns.
    QLibrary library(QFileInfo::exists(local) ? local : libraryFileName);
    if (!library.load())
        return E_FAIL;
    using Entry = HRESULT (*)();
    const auto entry = reinterpret_cast<Entry>(library.resolve("DllRegisterServer"));
    return entry ? entry() : E_FAIL;
}

void registerProgramComponents()
{
    callDllRegisterServer(QStringLiteral("MSINET.OCX"));
    callDllRegisterServer(QStringLiteral("COMDLG32.OCX"));
    callDllRegisterServer(QStringLiteral("Wordvault.ocx"));
}

} // namespace platform
