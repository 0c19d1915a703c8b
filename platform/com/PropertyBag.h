#pragma once

#include "ComObject.h"

#include <QVariantMap>

namespace platform {

// A host's property bag kept in memory: a control's stored settings, read and written through
// IPropertyBag. Form data fills it with the text of its "Key=Value" lines.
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

// The control's side of a bag, with defaults: a missing value reads as its default. A stored
// value is converted to the default's type; text, as form data holds it, reads numbers in
// decimal or as &H hexadecimal and flags as True or False. ReadProperty fails (and leaves value
// alone) when the stored value does not convert.
HRESULT ReadProperty(IPropertyBag *bag, const QString &name, const QVariant &defaultValue, QVariant *value);
// The same for a control that takes the default for a value it cannot read.
QVariant ReadProperty(IPropertyBag *bag, const QString &name, const QVariant &defaultValue);
// A value equal to its default is not written, unless the bag holds another value under the
// name, which would otherwise read back in its place.
HRESULT WriteProperty(
    IPropertyBag *bag, const QString &name, const QVariant &value, const QVariant &defaultValue);

} // namespace platform
