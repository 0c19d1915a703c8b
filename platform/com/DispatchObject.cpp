/*
 * Wraps a component's IDispatch so that a host can use it with plain Qt values. Property and
 * method calls go straight to Invoke, while change notifications arrive through a small sink
 * object registered at the component's connection point. The connection and its cookie belong
 * together: they are set by a successful subscription, move with the handle and are given back in
 * disconnect.
 */
#include "DispatchObject.h"

#include "ComCreation.h"
#include "ComObject.h"

namespace platform {
namespace {

// Forwards change notifications to a function. It holds no pointer to the DispatchObject, so
// moving the handle does not disturb a running subscription.
class NotifySink final : public ComObject<IPropertyNotifySink>
{
public:
    explicit NotifySink(std::function<void(DISPID)> onChanged)
        : onChanged(std::move(onChanged))
    {
    }

    HRESULT OnChanged(DISPID id) override
    {
        onChanged(id);
        return S_OK;
    }
    // Agrees to every requested edit, so this sink never blocks a change.
    HRESULT OnRequestEdit(DISPID) override { return S_OK; }

private:
    // Private because the object must end through Release, which deletes it when the count reaches
    // zero.
    ~NotifySink() override = default;
    std::function<void(DISPID)> onChanged;
};

} // namespace

DispatchObject::DispatchObject(ComPtr<IDispatch> dispatch)
    : dispatch(std::move(dispatch))
{
}

DispatchObject::~DispatchObject()
{
    disconnect();
}

// The source is left without a connection, so its destructor does not end the subscription that
// now belongs here.
DispatchObject::DispatchObject(DispatchObject &&other) noexcept
    : dispatch(std::move(other.dispatch))
    , connection(std::move(other.connection))
    , cookie(std::exchange(other.cookie, 0))
{
}

DispatchObject &DispatchObject::operator=(DispatchObject &&other) noexcept
{
    if (this != &other) {
        // The old subscription has to end while its connection and cookie are still held; the
        // lines below overwrite both.
        disconnect();
        dispatch = std::move(other.dispatch);
        connection = std::move(other.connection);
        cookie = std::exchange(other.cookie, 0);
    }
    return *this;
}

DispatchObject DispatchObject::create(const CLSID &clsid, HRESULT *result)
{
    ComPtr<IDispatch> dispatch;
    const HRESULT hr = CoCreateInstance(clsid, IID_IDispatch, dispatch.out());
    if (result)
        *result = hr;
    return DispatchObject(SUCCEEDED(hr) ? dispatch : ComPtr<IDispatch>());
}

QVariant DispatchObject::property(DISPID id, HRESULT *result) const
{
    QVariant value;
    const HRESULT hr = dispatch ? dispatch->Invoke(id, InvokeKind::PropertyGet, {}, &value) : E_POINTER;
    if (result)
        *result = hr;
    // Whatever a failed call left in value is dropped.
    return SUCCEEDED(hr) ? value : QVariant();
}

HRESULT DispatchObject::setProperty(DISPID id, const QVariant &value) const
{
    return dispatch ? dispatch->Invoke(id, InvokeKind::PropertyPut, { value }, nullptr) : E_POINTER;
}

QVariant DispatchObject::call(DISPID id, const QVariantList &arguments, HRESULT *result) const
{
    QVariant value;
    const HRESULT hr = dispatch ? dispatch->Invoke(id, InvokeKind::Method, arguments, &value) : E_POINTER;
    if (result)
        *result = hr;
    return SUCCEEDED(hr) ? value : QVariant();
}

HRESULT DispatchObject::onPropertyChanged(std::function<void(DISPID)> onChanged)
{
    disconnect();
    // On an empty handle the query yields nothing, so the result is E_NOINTERFACE rather than the
    // E_POINTER that property and call give.
    const auto container = dispatch.query<IConnectionPointContainer>(IID_IConnectionPointContainer);
    if (!container)
        return E_NOINTERFACE;
    IConnectionPoint *found = nullptr;
    HRESULT hr = checkedOut(
        container->FindConnectionPoint(IID_IPropertyNotifySink, &found), reinterpret_cast<void **>(&found));
    if (FAILED(hr))
        return hr;
    // Takes over the reference that FindConnectionPoint handed out, so it is released even if
    // Advise fails.
    const auto point = ComPtr<IConnectionPoint>::attach(found);
    const auto sink = makeComObject<NotifySink>(std::move(onChanged));
    hr = point->Advise(sink.get(), &cookie);
    // Kept only on success, so disconnect never calls Unadvise for a subscription that was not
    // made.
    if (SUCCEEDED(hr))
        connection = point;
    return hr;
}

void DispatchObject::disconnect()
{
    if (connection)
        connection->Unadvise(cookie);
    connection.reset();
    cookie = 0;
}

} // namespace platform
