// The Wordvault library's entry points: self-registration, class factories, unload check.
#include "ComObject.h"
#include "ComponentRegistry.h"
#include "GeneralPage.h"
#include "ServerLock.h"
#include "Wordvault.h"
#include "WordvaultIds.h"

#include <atomic>

// Exports the functions through which a COM host registers the library, obtains its classes and
// asks whether it may be unloaded. DllGetClassObject wraps a creator function in a ClassFactory,
// whose CreateInstance later calls it. Live objects and LockServer calls share one counter,
// serverLocks, and DllCanUnloadNow answers from it. Registering and unregistering both use the
// list from registryEntries, so they work on the same set of keys.
#define WORDVAULT_EXPORT extern "C" __attribute__((visibility("default")))

using namespace platform;

namespace dictionary {
namespace {

// Atomic, so that objects created and released on different threads do not lose a count.
std::atomic<long> serverLocks = 0;

using Creator = HRESULT (*)(const IID &, void **);

class ClassFactory final : public ComObject<IClassFactory>
{
public:
    explicit ClassFactory(Creator create)
        : create(create)
    {
    }

    HRESULT CreateInstance(IUnknown *outer, const IID &iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // Aggregation is not supported: a non-null outer is refused, and the caller's pointer has
        // already been set to null.
        return outer ? CLASS_E_NOAGGREGATION : create(iid, object);
    }
    HRESULT LockServer(bool lock) override
    {
        // Each lock needs its matching unlock. With one live factory and nothing else, locking
        // raises the count from 1 to 2 and unlocking returns it to 1.
        lock ? lockServer() : unlockServer();
        return S_OK;
    }

private:
    ~ClassFactory() override = default;
    ServerReference server;
    Creator create;
};

// Everything registration writes, and so everything unregistration removes.
QList<ComponentRegistry::Entry> registryEntries()
{
    // The address of a function inside this library identifies the file it was loaded from, so the
    // registered path follows wherever the library is installed.
    const QString library = libraryFileOf(reinterpret_cast<const void *>(&registryEntries));
    const QString control = guidToString(CLSID_Wordvault);
    const QString page = guidToString(CLSID_general);
    const QString typeLib = guidToString(LIBID_Wordvualt);
    const auto classKey = [](const QString &clsid, const char *name) -> QString {
        return QStringLiteral("CLSID\\") + clsid + u'\\' + QLatin1StringView(name);
    };
    const auto interfaceEntries = [&](const IID &iid, const char *name) {
        // An interface gets two entries, its name and the id of the type library it belongs to.
        const QString key = QStringLiteral("Interface\\") + guidToString(iid) + u'\\';
        return QList<ComponentRegistry::Entry> { { key + u"Name", QString::fromLatin1(name) },
            { key + u"TypeLib", typeLib } };
    };
    // Both classes point to the same library file and use the Apartment model, but only the
    // control has a ProgID. MiscStatus is written in decimal, so 0x24591 becomes 148881.
    QList<ComponentRegistry::Entry> entries = {
        { classKey(control, "Name"), QStringLiteral("Wordvault") },
        { classKey(control, "InprocServer32"), library },
        { classKey(control, "ThreadingModel"), QStringLiteral("Apartment") },
        { classKey(control, "ProgID"), QString::fromLatin1(progId) },
        { classKey(control, "Control"), QString() },
        { classKey(control, "MiscStatus"), QString::number(wordvaultMiscStatus) },
        { classKey(control, "ToolboxBitmap32"), library + QStringLiteral(", 1") },
        { classKey(control, "TypeLib"), typeLib },
        { classKey(control, "Version"), QString::fromLatin1(libraryVersion) },
        { classKey(page, "Name"), QStringLiteral("general") },
        { classKey(page, "InprocServer32"), library },
        { classKey(page, "ThreadingModel"), QStringLiteral("Apartment") },
        { QString::fromLatin1(progId) + QStringLiteral("\\CLSID"), control },
        { QStringLiteral("TypeLib\\") + typeLib + QStringLiteral("\\1.0\\Name"),
            QString::fromLatin1(libraryName) },
        { QStringLiteral("TypeLib\\") + typeLib + QStringLiteral("\\1.0\\Description"),
            QString::fromUtf16(libraryDescription) },
        { QStringLiteral("TypeLib\\") + typeLib + QStringLiteral("\\1.0\\Path"), library },
    };
    entries += interfaceEntries(IID__Wordvault, "_Wordvault");
    entries += interfaceEntries(DIID___Wordvault, "__Wordvault");
    entries += interfaceEntries(IID__general, "_general");
    return entries;
}

} // namespace

void lockServer()
{
    ++serverLocks;
}

void unlockServer()
{
    --serverLocks;
}

bool serverInUse()
{
    // Zero means that no counted object is alive and no factory lock is outstanding.
    return serverLocks > 0;
}

} // namespace dictionary

// The platform's self-registration marker, as a version resource would carry it.
[[gnu::used, gnu::section(".note.speakdesk.version")]] static const char versionInfo[]
    = "FileDescription=Wordvault词典控件1.0\0FileVersion=1.0\0OLESelfRegister";

WORDVAULT_EXPORT HRESULT DllRegisterServer()
{
    // Any failure is reported as SELFREG_E_CLASS; the registry's own error code is not passed on.
    return FAILED(ComponentRegistry::add(dictionary::registryEntries())) ? SELFREG_E_CLASS : S_OK;
}

WORDVAULT_EXPORT HRESULT DllUnregisterServer()
{
    return FAILED(ComponentRegistry::remove(dictionary::registryEntries())) ? SELFREG_E_CLASS : S_OK;
}

WORDVAULT_EXPORT HRESULT DllGetClassObject(const CLSID &clsid, const IID &iid, void **object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The class id is settled before a factory is made, so an unknown one returns
    // CLASS_E_CLASSNOTAVAILABLE with a null pointer and nothing created.
    dictionary::Creator create = nullptr;
    if (clsid == dictionary::CLSID_Wordvault)
        create = dictionary::createWordvault;
    else if (clsid == dictionary::CLSID_general)
        create = dictionary::createGeneralPage;
    else
        return CLASS_E_CLASSNOTAVAILABLE;
    // One factory type serves both classes; the creator passed here is all that differs.
    return createComObject<dictionary::ClassFactory>(iid, object, create);
}

WORDVAULT_EXPORT HRESULT DllCanUnloadNow()
{
    // S_FALSE is a success code too, so a caller has to compare with S_OK; SUCCEEDED would be true
    // for both answers.
    return dictionary::serverInUse() ? S_FALSE : S_OK;
}
