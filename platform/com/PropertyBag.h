#pragma once

#include "ComObject.h"

#include <QVariantMap>

namespace platform {

// A host's property bag kept in memory; the host stores its values() with its form data.
class PropertyBag final : public ComObject<IPropertyBag>
{
public:
    explicit PropertyBag(QVariantMap values = {})
        : stored(std::move(values))
    {
    }

    HRESULT Read(const QString &name, QVariant *value) override;
    HRESULT Write(const QString &name, const QVariant &value) override;

    const QVariantMap &values() const { return stored; }

private:
    ~PropertyBag() override = default;
    QVariantMap stored;
};

// The control's side of a bag, with defaults: a missing value reads as its default, a value
// equal to its default is not written. ReadProperty fails (and leaves value alone) when the
// stored value cannot be converted to the default's type.
HRESULT ReadProperty(IPropertyBag *bag, const QString &name, const QVariant &defaultValue, QVariant *value);
HRESULT WriteProperty(
    IPropertyBag *bag, const QString &name, const QVariant &value, const QVariant &defaultValue);

} // namespace platform
