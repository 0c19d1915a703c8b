#include "PropertyBag.h"

namespace platform {

HRESULT PropertyBag::Read(const QString &name, QVariant *value)
{
    if (!value)
        return E_POINTER;
    const auto found = stored.constFind(name);
    if (found == stored.cend())
        return E_INVALIDARG;
    *value = *found;
    return S_OK;
}

HRESULT PropertyBag::Write(const QString &name, const QVariant &value)
{
    stored.insert(name, value);
    return S_OK;
}

HRESULT ReadProperty(IPropertyBag *bag, const QString &name, const QVariant &defaultValue, QVariant *value)
{
    if (!bag || !value)
        return E_POINTER;
    QVariant stored;
    if (FAILED(bag->Read(name, &stored))) {
        *value = defaultValue;
        return S_OK;
    }
    const QMetaType type = defaultValue.metaType();
    // Only plain values convert; a list or map where text or a flag belongs is a mismatch.
    const bool plain = stored.metaType().id() < QMetaType::User && stored.typeId() != QMetaType::QVariantList
        && stored.typeId() != QMetaType::QVariantMap && stored.typeId() != QMetaType::QStringList;
    if (!plain || !stored.canConvert(type) || !stored.convert(type))
        return DISP_E_TYPEMISMATCH;
    *value = stored;
    return S_OK;
}

HRESULT WriteProperty(
    IPropertyBag *bag, const QString &name, const QVariant &value, const QVariant &defaultValue)
{
    if (!bag)
        return E_POINTER;
    return value == defaultValue ? S_OK : bag->Write(name, value);
}

} // namespace platform
