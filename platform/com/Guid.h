#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

// A globally unique identifier in the platform's binary layout.
struct GUID
{
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    friend bool operator==(const GUID &, const GUID &) = default;
};

using IID = GUID;
using CLSID = GUID;

// "{757EFA9D-1DA9-11D2-8EFD-000000000003}", upper case, with braces.
QString guidToString(const GUID &guid);
// Accepts the form above, with or without braces, in either case.
std::optional<GUID> guidFromString(const QString &text);

} // namespace platform
