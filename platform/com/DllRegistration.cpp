#include "DllRegistration.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <future>
#include <mutex>

namespace platform {
namespace {

std::mutex pendingMutex;

// Static, so that a program that ends at once still waits for its libraries.
std::shared_future<void> &pendingRegistration()
{
    static std::shared_future<void> pending;
    return pending;
}

} // namespace

HRESULT callDllRegisterServer(const QString &libraryFileName)
{
    const QString local = QDir(programFolder()).filePath(libraryFileName);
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

void startRegisteringProgramComponents()
{
    waitForProgramComponents();
    const std::lock_guard lock(pendingMutex);
    pendingRegistration() = std::async(std::launch::async, registerProgramComponents).share();
}

void waitForProgramComponents()
{
    std::shared_future<void> pending;
    {
        const std::lock_guard lock(pendingMutex);
        pending = pendingRegistration();
    }
    if (pending.valid())
        pending.wait();
}

} // namespace platform
