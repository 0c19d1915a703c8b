#pragma once

#include "ComPtr.h"

#include <atomic>
#include <tuple>
#include <utility>

namespace platform {

// Reference counting and QueryInterface for an object that implements the listed interfaces;
// IUnknown is answered with the first of them. The object is made with new, holding one
// reference, and deletes itself when the last one is released.
template <typename... Interfaces> class ComObject : public Interfaces...
{
    static_assert(sizeof...(Interfaces) > 0);
    static_assert(((interfaceId<Interfaces> != IID {}) && ...), "every interface needs its id");

public:
    HRESULT QueryInterface(const IID &iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        *object = interfaceFor(iid);
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override
    {
        const ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

private:
    void *interfaceFor(const IID &iid)
    {
        using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
        if (iid == IID_IUnknown)
            return static_cast<First *>(this);
        void *found = nullptr;
        static_cast<void>(
            ((iid == interfaceId<Interfaces> && (found = static_cast<Interfaces *>(this))) || ...));
        return found;
    }

    std::atomic<ULONG> references = 1;
};

// A new object, holding the reference it was made with.
template <typename Object, typename... Arguments> ComPtr<Object> makeComObject(Arguments &&...arguments)
{
    return ComPtr<Object>::attach(new Object(std::forward<Arguments>(arguments)...));
}

// A new object handed out through the interface asked for; it is gone again when it has no
// such interface.
template <typename Object, typename... Arguments>
HRESULT createComObject(const IID &iid, void **object, Arguments &&...arguments)
{
    return makeComObject<Object>(std::forward<Arguments>(arguments)...)->QueryInterface(iid, object);
}

} // namespace platform
