#pragma once

#include <QStringView>
#include <cstdint>

namespace dictionary {

// The bucket number of a key: its first three characters (padded with "a"), lower-cased,
// as signed GBK character codes. May lie outside 0...17,575; such a key has no bucket.
std::int32_t BucketIndex(QStringView key);

// A character's code in GBK read as a signed 16-bit number; "?" (63) when GBK lacks it.
std::int32_t gbkCharCode(QChar c);

inline bool isBucket(std::int32_t bucket)
{
    return bucket >= 0 && bucket < 26 * 26 * 26;
}

} // namespace dictionary
