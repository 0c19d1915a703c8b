/*
 * Checks that an object with two interfaces behaves as one COM object: each interface leads to the
 * other, and the object is destroyed when the last reference to it goes.
 */
#include "ComObject.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// An object of two interfaces that tells when it is destroyed.
class Probe final : public ComObject<IPropertyBag, IPropertyNotifySink>
{
public:
    explicit Probe(bool &destroyed)
        : destroyed(destroyed)
    {
    }

    HRESULT Read(const QString &, QVariant *) override { return E_NOTIMPL; }
    HRESULT Write(const QString &, const QVariant &) override { return S_OK; }
    HRESULT OnChanged(DISPID) override { return S_OK; }
    HRESULT OnRequestEdit(DISPID) override { return S_FALSE; }

private:
    // Private, so outside code can neither delete a probe nor put one on the stack; its life is
    // left to the reference count.
    ~Probe() override { destroyed = true; }
    bool &destroyed;
};

} // namespace

TEST(ComObject, AnswersItsInterfacesAsOneObjectAndDiesWithTheLastReference)
{
    bool destroyed = false;
    {
        const auto probe = makeComObject<Probe>(destroyed);
        const auto sink = probe.query<IPropertyNotifySink>(IID_IPropertyNotifySink);
        ASSERT_TRUE(sink);
        EXPECT_EQ(sink->OnRequestEdit(0), S_FALSE);
        const auto bag = sink.query<IPropertyBag>(IID_IPropertyBag);
        ASSERT_TRUE(bag);
        EXPECT_EQ(bag->Read("x", nullptr), E_NOTIMPL);
        // COM requires one IUnknown pointer per object, whichever interface is asked; comparing
        // them is how identity is tested.
        EXPECT_EQ(bag.query<IUnknown>(IID_IUnknown).get(), sink.query<IUnknown>(IID_IUnknown).get());

        // Starts non-null so that the check can see a refused query clear it.
        void *other = &destroyed;
        EXPECT_EQ(probe->QueryInterface(IID_IDispatch, &other), E_NOINTERFACE);
        EXPECT_EQ(other, nullptr);
        EXPECT_EQ(probe->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}
