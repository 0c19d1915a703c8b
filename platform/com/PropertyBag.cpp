/*
 * Stores a control's named values and reads them back against a default, whose type decides how a
 * stored value is read. ReadProperty asks the bag first, then converted brings the value to that
 * type: text meant for a flag or whole number goes through fromText and its parsers, other plain
 * values through QVariant's own conversion. An empty optional on that path means the value does
 * not fit, and ReadProperty turns it into DISP_E_TYPEMISMATCH.
 */
#include "PropertyBag.h"

#include <cstdint>
#include <optional>

namespace platform {
namespace {

std::optional<qlonglong> numberFromText(const QString &text)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        QString digits = trimmed.mid(2);
        // A closing & is notation, not a digit: &HFF& and &HFF both read as 255.
        if (digits.endsWith(QLatin1Char('&')))
            digits.chop(1);
        const qulonglong number = digits.toULongLong(&ok, 16);
        // Hexadecimal stops at 32 bits, so &H100000000 gives nothing, and neither does a bare &H.
        return ok && number <= 0xFFFFFFFFULL ? std::optional(static_cast<qlonglong>(number)) : std::nullopt;
    }
    const qlonglong number = trimmed.toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

std::optional<bool> flagFromText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1")
        || t == QLatin1String("1"))
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
        return false;
    // Text such as 2 or Yes is neither flag, so the caller sees a mismatch rather than a guess.
    return std::nullopt;
}

std::optional<QVariant> numberAs(qlonglong number, int type)
{
    // UInt and LongLong are settled before the folding below, so &H8000000F stays 2147483663 for
    // them, while an Int gets 2147483663 - 4294967296 = -2147483633.
    if (type == QMetaType::UInt)
        return number >= 0 && number <= 0xFFFFFFFFLL ? std::optional(QVariant(static_cast<uint>(number)))
                                                     : std::nullopt;
    if (type == QMetaType::LongLong)
        return QVariant(number);
    // A 32-bit pattern such as &H8000000F (a system colour) reads as the signed value.
    if (number > 0x7FFFFFFFLL && number <= 0xFFFFFFFFLL)
        number = static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
    if (number < INT32_MIN || number > INT32_MAX)
        return std::nullopt;
    if (type == QMetaType::Short)
        return number >= -32768 && number <= 32767
            ? std::optional(QVariant::fromValue(static_cast<short>(number)))
            : std::nullopt;
    return QVariant(static_cast<int>(number));
}

constexpr bool isFlagOrWholeNumber(int type)
{
    return type == QMetaType::Bool || type == QMetaType::Int || type == QMetaType::UInt
        || type == QMetaType::LongLong || type == QMetaType::Short;
}

// Text in the notation of form data, for a flag or a whole number.
std::optional<QVariant> fromText(const QString &text, int type)
{
    if (type == QMetaType::Bool) {
        const auto flag = flagFromText(text);
        // This tests whether a flag was read, not its value: a stored False still gives a result.
        return flag ? std::optional(QVariant(*flag)) : std::nullopt;
    }
    const auto number = numberFromText(text);
    return number ? numberAs(*number, type) : std::nullopt;
}

std::optional<QVariant> converted(QVariant stored, QMetaType type)
{
    // QVariant's own conversion must not see this text: it would take Yes as true and could not
    // read &H numbers.
    if (stored.typeId() == QMetaType::QString && isFlagOrWholeNumber(type.id()))
        return fromText(stored.toString(), type.id());
    // Only plain values convert; a list or map where text or a flag belongs is a mismatch.
    const bool plain = stored.metaType().id() < QMetaType::User && stored.typeId() != QMetaType::QVariantList
        && stored.typeId() != QMetaType::QVariantMap && stored.typeId() != QMetaType::QStringList;
    // convert changes stored in place, which is why the parameter is a copy.
    if (!plain || !stored.canConvert(type) || !stored.convert(type))
        return std::nullopt;
    return stored;
}

} // namespace

HRESULT PropertyBag::Read(const QString &name, QVariant *value)
{
    if (!value)
        return E_POINTER;
    const auto found = stored.constFind(name);
    // The failure tells a missing name from a stored value; ReadProperty answers it with the
    // default.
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
    const auto result = converted(stored, defaultValue.metaType());
    if (!result)
        return DISP_E_TYPEMISMATCH;
    *value = *result;
    return S_OK;
}

QVariant ReadProperty(IPropertyBag *bag, const QString &name, const QVariant &defaultValue)
{
    QVariant value;
    // A null bag and a value of the wrong type both end as the default here, so the caller cannot
    // tell them from a missing value.
    return SUCCEEDED(ReadProperty(bag, name, defaultValue, &value)) ? value : defaultValue;
}

HRESULT WriteProperty(
    IPropertyBag *bag, const QString &name, const QVariant &value, const QVariant &defaultValue)
{
    if (!bag)
        return E_POINTER;
    QVariant held;
    // Read serves only to learn whether the name exists; held itself is not used.
    if (value == defaultValue && FAILED(bag->Read(name, &held)))
        return S_OK;
    return bag->Write(name, value);
}

} // namespace platform
