#pragma once

#include "ComInterfaces.h"

#include <utility>

namespace platform {

// What a component hands out is outside input: a success must come with an object (E_UNEXPECTED
// otherwise), and what a failure left in the out parameter is neither used nor released.
inline HRESULT checkedOut(HRESULT result, void **object)
{
    if (FAILED(result)) {
        *object = nullptr;
        return result;
    }
    return *object ? result : E_UNEXPECTED;
}

// Owns one reference to an interface.
template <typename T> class ComPtr
{
public:
    ComPtr() = default;
    ComPtr(const ComPtr &other)
        : p(other.p)
    {
        if (p)
            p->AddRef();
    }
    ComPtr(ComPtr &&other) noexcept
        : p(std::exchange(other.p, nullptr))
    {
    }
    ~ComPtr() { reset(); }
    ComPtr &operator=(ComPtr other) noexcept
    {
        std::swap(p, other.p);
        return *this;
    }

    // Takes over a reference the caller already owns.
    static ComPtr attach(T *raw)
    {
        ComPtr result;
        result.p = raw;
        return result;
    }

    void reset()
    {
        if (p)
            std::exchange(p, nullptr)->Release();
    }
    T *get() const { return p; }
    T *operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
    // For an out parameter: releases what is held and lends the slot.
    void **out()
    {
        reset();
        return reinterpret_cast<void **>(&p);
    }

    template <typename U> ComPtr<U> query(const IID &iid) const
    {
        void *raw = nullptr;
        if (!p || FAILED(checkedOut(p->QueryInterface(iid, &raw), &raw)))
            return {};
        return ComPtr<U>::attach(static_cast<U *>(raw));
    }

private:
    T *p = nullptr;
};

} // namespace platform
