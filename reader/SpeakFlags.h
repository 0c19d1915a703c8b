#pragma once

#include <QtGlobal>

namespace reader {

// The flags with bit added when value is not 0, removed otherwise.
constexpr quint32 SetBits(int value, quint32 flags, quint32 bit)
{
    return value != 0 ? (flags | bit) : (flags & ~bit);
}

// The mark-up box switches between "is mark-up" (8) and "is plain text" (16): exactly one is set.
constexpr quint32 SetMarkupBits(bool isXml, quint32 flags)
{
    constexpr quint32 isXmlBit = 8;
    constexpr quint32 isNotXmlBit = 16;
    return isXml ? ((flags & ~isNotXmlBit) | isXmlBit) : ((flags & ~isXmlBit) | isNotXmlBit);
}

} // namespace reader
