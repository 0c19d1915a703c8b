#pragma once

#include <cstdint>

// Layout of a dictionary file (wvd.dat); docs/dictionary.md describes it in full.
namespace dictionary::format {

inline constexpr std::int64_t headerSize = 32;
inline constexpr std::int64_t indexOffset = 32;
inline constexpr std::int32_t bucketCount = 26 * 26 * 26;
inline constexpr std::int32_t indexEntryCount = bucketCount + 1;
inline constexpr std::int64_t indexSize = 4 * indexEntryCount;
inline constexpr std::int64_t firstBucketOffset = indexOffset + indexSize;

// A lookup reads no bucket larger than this (real buckets hold a few kilobytes); a larger one is
// damage, and the compiler never writes one.
inline constexpr std::int64_t largestBucket = 16 * 1024 * 1024;

// Every bucket byte is stored XOR-ed with this key; header and index are plain.
inline constexpr std::uint8_t scrambleKey = 0xA7;

// Header written by the compiler for people and tools; the lookup never reads it.
inline constexpr char magic[8] = { 'W', 'V', 'D', 'I', 'C', 'T', '\r', '\n' };
inline constexpr std::uint32_t formatVersion = 1;

} // namespace dictionary::format
