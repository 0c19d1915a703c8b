/*
 * Turns a class id into a live object. The component registry gives the library for the id, the
 * library is loaded once and kept, its DllGetClassObject yields a class factory, and that factory
 * makes the object. Each lookup step that fails returns its own code, so an unregistered class can
 * be told from a library that will not load or lacks the entry point.
 */
#include "ComCreation.h"

#include "ComPtr.h"
#include "ComponentRegistry.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <map>
#include <memory>

namespace platform {
namespace {

// Component libraries stay loaded for the life of the program.
std::map<QString, std::unique_ptr<QLibrary>> &loadedLibraries()
{
    static std::map<QString, std::unique_ptr<QLibrary>> libraries;
    return libraries;
}

QLibrary *loadLibrary(const QString &registered)
{
    QString file = registered;
    if (!file.contains(u'/')) {
        const QString local = QDir(programFolder()).filePath(file);
        if (QFileInfo::exists(local))
            file = local;
    }
    auto &libraries = loadedLibraries();
    // The lookup uses the path chosen above, so a bare name found in the program folder is stored
    // under its full path.
    if (const auto found = libraries.find(file); found != libraries.end())
        return found->second.get();
    auto library = std::make_unique<QLibrary>(file);
    // A failed load is not stored, so the next request for the same library tries again.
    if (!library->load())
        return nullptr;
    return libraries.emplace(file, std::move(library)).first->second.get();
}

} // namespace

HRESULT CoGetClassObject(const CLSID &clsid, const IID &iid, void **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    const QString server
        = ComponentRegistry::value(ComponentRegistry::classKey(clsid, QStringLiteral("InprocServer32")));
    if (server.isEmpty())
        return REGDB_E_CLASSNOTREG;
    QLibrary *library = loadLibrary(server);
    if (!library)
        return CO_E_DLLNOTFOUND;
    const auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(library->resolve("DllGetClassObject"));
    if (!getClassObject)
        return CO_E_ERRORINDLL;
    return checkedOut(getClassObject(clsid, iid, object), object);
}

HRESULT CoCreateInstance(const CLSID &clsid, const IID &iid, void **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Holds the factory only for this call; its reference is released on every return path.
    ComPtr<IClassFactory> factory;
    const HRESULT hr = CoGetClassObject(clsid, IID_IClassFactory, factory.out());
    if (FAILED(hr))
        return hr;
    return checkedOut(factory->CreateInstance(nullptr, iid, object), object);
}

HRESULT CLSIDFromProgID(const QString &progId, CLSID *clsid)
{
    if (!clsid)
        return E_POINTER;
    const auto parsed = guidFromString(ComponentRegistry::value(progId + QStringLiteral("\\CLSID")));
    // Text that does not parse as a GUID leaves *clsid as it was.
    if (!parsed)
        return REGDB_E_CLASSNOTREG;
    *clsid = *parsed;
    return S_OK;
}

} // namespace platform
