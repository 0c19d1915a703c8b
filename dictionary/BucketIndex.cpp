/*
 * Turns the first three characters of a key into a base-26 bucket number, by plain arithmetic for
 * ASCII keys and through signed GBK codes for the rest.
 */
#include "BucketIndex.h"

#include "CodePage.h"

#include <QString>

namespace dictionary {

std::int32_t gbkCharCode(QChar c)
{
    if (c.unicode() < 0x80)
        return c.unicode();
    thread_local const platform::CodePage gbk(platform::gbkCodePage);
    const auto bytes = gbk.encode(QStringView(&c, 1));
    if (!bytes || bytes->isEmpty() || bytes->size() > 2)
        return '?';
    const auto byte = [&](int i) { return std::int32_t(std::uint8_t(bytes->at(i))); };
    // A two-byte lead is at least 0x81, so subtracting 65536 gives the signed 16-bit value: B0 A1
    // is 45217 and becomes -20319.
    return bytes->size() == 1 ? byte(0) : byte(0) * 256 + byte(1) - 65536;
}

std::int32_t BucketIndex(QStringView key)
{
    // Plain ASCII keys, nearly all of them, need no conversion at all.
    std::int32_t codes[3] = { 'a', 'a', 'a' };
    bool ascii = true;
    for (qsizetype i = 0; i < 3 && i < key.size() && ascii; ++i) {
        const char16_t c = key[i].unicode();
        ascii = c < 0x80;
        codes[i] = c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    }
    // "Cab" gives 2 * 676 + 0 * 26 + 1 = 1353. A digit lies below 97, so "1" gives a negative
    // number, which isBucket rejects.
    if (ascii)
        return (codes[0] - 97) * 676 + (codes[1] - 97) * 26 + (codes[2] - 97);

    QString padded = key.left(3).toString().toLower();
    // Lower-casing can lengthen a character; only the first three count either way.
    padded.truncate(3);
    while (padded.size() < 3)
        padded.append(u'a');
    const std::int32_t c1 = gbkCharCode(padded[0]);
    const std::int32_t c2 = gbkCharCode(padded[1]);
    const std::int32_t c3 = gbkCharCode(padded[2]);
    return (c1 - 97) * 676 + (c2 - 97) * 26 + (c3 - 97);
}

} // namespace dictionary
