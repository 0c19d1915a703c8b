// A component library that breaks the rules at its boundary. Its file name says how, so a test
// copies it under the name of the fault it wants:
//   null-object      DllGetClassObject succeeds and hands out no object
//   null-instance    the class factory's CreateInstance succeeds and hands out no object
//   stray-pointer    DllGetClassObject fails and leaves a pointer that is no object
//   null-connection  the object's FindConnectionPoint succeeds and hands out no connection point
#include <ComObject.h>
#include <ComponentRegistry.h>

using namespace platform;

namespace {

QString fault()
{
    static const QString name = libraryFileOf(reinterpret_cast<const void *>(&fault)).section(u'/', -1);
    return name.section(u'.', 0, 0);
}

class Object final : public ComObject<IDispatch, IConnectionPointContainer>
{
public:
    HRESULT GetIDsOfNames(const QString &, DISPID *) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID, InvokeKind, const QVariantList &, QVariant *) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT GetTypeInfo(QList<MemberDescription> *) override { return E_NOTIMPL; }
    HRESULT FindConnectionPoint(const IID &, IConnectionPoint **point) override
    {
        *point = nullptr;
        return S_OK;
    }
};

class Factory final : public ComObject<IClassFactory>
{
public:
    HRESULT CreateInstance(IUnknown *, const IID &iid, void **object) override
    {
        if (fault() == u"null-instance") {
            *object = nullptr;
            return S_OK;
        }
        return createComObject<Object>(iid, object);
    }
    HRESULT LockServer(bool) override { return S_OK; }
};

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(
    const CLSID &, const IID &iid, void **object)
{
    if (fault() == u"null-object") {
        *object = nullptr;
        return S_OK;
    }
    if (fault() == u"stray-pointer") {
        *object = reinterpret_cast<void *>(std::uintptr_t(0x10));
        return E_FAIL;
    }
    return createComObject<Factory>(iid, object);
}
