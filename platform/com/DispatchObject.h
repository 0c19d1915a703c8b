#pragma once

#include "ComPtr.h"

#include <functional>
#include <optional>

namespace platform {

// A host's handle on a component reached by dispatch id: creates it by class id, reads and
// writes its properties, calls its methods and hears its property-change notifications.
class DispatchObject
{
public:
    DispatchObject() = default;
    explicit DispatchObject(ComPtr<IDispatch> dispatch);
    ~DispatchObject();
    DispatchObject(DispatchObject &&other) noexcept;
    DispatchObject &operator=(DispatchObject &&other) noexcept;

    static DispatchObject create(const CLSID &clsid, HRESULT *result = nullptr);

    bool isNull() const { return !dispatch; }
    IDispatch *get() const { return dispatch.get(); }
    template <typename T> ComPtr<T> query(const IID &iid) const { return dispatch.query<T>(iid); }

    // An empty QVariant when the read fails; result (if given) says why.
    QVariant property(DISPID id, HRESULT *result = nullptr) const;
    HRESULT setProperty(DISPID id, const QVariant &value) const;
    QVariant call(DISPID id, const QVariantList &arguments = {}, HRESULT *result = nullptr) const;

    // Calls onChanged with the dispatch id of every property the object says changed,
    // until this handle goes or the function is replaced.
    HRESULT onPropertyChanged(std::function<void(DISPID)> onChanged);

private:
    void disconnect();

    ComPtr<IDispatch> dispatch;
    ComPtr<IConnectionPoint> connection;
    DWORD cookie = 0;
};

} // namespace platform
