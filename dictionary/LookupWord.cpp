#include "LookupWord.h"

#include "BucketIndex.h"
#include "DictionaryFormat.h"
#include "GbkDecoder.h"
#include "KeptFile.h"
#include "ReadOnlyFile.h"

#include <QByteArray>
#include <bit>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace dictionary {
namespace {

using format::scrambleKey;

constexpr std::uint8_t scrambledNul = 0 ^ scrambleKey;
constexpr std::uint8_t scrambledColon = ':' ^ scrambleKey;

std::uint8_t plain(const std::uint8_t *p)
{
    return *p ^ scrambleKey;
}

std::int32_t readLe32(const std::uint8_t *p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
        | std::uint32_t(p[3]) << 24);
}

// Bit i is set when p[i] == byte, for the 16 bytes at p.
std::uint32_t matchMask(const std::uint8_t *p, std::uint8_t byte)
{
#ifdef __SSE2__
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    return std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(char(byte)))));
#else
    std::uint32_t mask = 0;
    for (int i = 0; i < 16; ++i)
        mask |= std::uint32_t(p[i] == byte) << i;
    return mask;
#endif
}

std::optional<QString> decodeScrambled(const std::uint8_t *begin, const std::uint8_t *end)
{
    return decodeGbk(begin, end - begin, scrambleKey);
}

// The records are matched in their scrambled form: NUL and ":" never occur inside a GBK
// double-byte character, so records and headwords can be split byte by byte, and only a
// headword that is not plain ASCII (or the meaning that is returned) needs decoding.
class BucketScan
{
public:
    explicit BucketScan(const QString &key)
        : key(key)
    {
        asciiKey = !key.contains(u':') && !key.contains(QChar(0));
        for (QChar c : key)
            asciiKey = asciiKey && c.unicode() < 0x80;
        if (asciiKey)
            keyBytes = key.toLatin1();
    }

    std::optional<QString> find(const std::uint8_t *begin, const std::uint8_t *end) const
    {
        return asciiKey ? findAscii(begin, end) : findDecoded(begin, end);
    }

private:
    // No GBK character lower-cases to ASCII, so an ASCII key can only match a plain ASCII
    // headword of its own length: a record start (the bucket's start or the byte after a NUL)
    // with the colon right after the key's length. Those two bytes are tested sixteen
    // positions at a time; only the few places where both fit are compared in full.
    std::optional<QString> findAscii(const std::uint8_t *begin, const std::uint8_t *end) const
    {
        const qsizetype length = keyBytes.size();
        if (end - begin > length && begin[length] == scrambledColon && headwordIs(begin))
            return meaningAfter(begin + length, end);
        // A separator at q starts a record at q + 1 whose colon would sit at q + 1 + length.
        const std::uint8_t *q = begin;
        // Headwords in one bucket mostly share their first three letters; the fourth tells
        // them apart, so it filters the candidates too.
        const qsizetype probe = std::min<qsizetype>(length, 4) - 1;
        const char16_t probed = probe < 0 ? u':' : char16_t(keyBytes[probe]);
        const auto probeLower = std::uint8_t(probed ^ scrambleKey);
        const auto probeUpper = std::uint8_t(QChar::toUpper(probed) ^ scrambleKey);
        for (; end - q >= 16 + length + 1; q += 16) {
            std::uint32_t mask = matchMask(q, scrambledNul) & matchMask(q + length + 1, scrambledColon);
            if (mask && probe >= 0)
                mask &= matchMask(q + 1 + probe, probeLower) | matchMask(q + 1 + probe, probeUpper);
            for (; mask; mask &= mask - 1) {
                const std::uint8_t *record = q + std::countr_zero(mask) + 1;
                if (headwordIs(record))
                    return meaningAfter(record + length, end);
            }
        }
        for (; end - q > length + 1; ++q) {
            if (*q == scrambledNul && q[length + 1] == scrambledColon && headwordIs(q + 1))
                return meaningAfter(q + 1 + length, end);
        }
        return std::nullopt;
    }

    bool headwordIs(const std::uint8_t *record) const
    {
        for (qsizetype i = 0; i < keyBytes.size(); ++i) {
            std::uint8_t c = plain(record + i);
            if (c >= 'A' && c <= 'Z')
                c += 'a' - 'A';
            if (c != std::uint8_t(keyBytes[i]))
                return false;
        }
        return true;
    }

    // The meaning runs to the record's NUL; text after the bucket's last NUL is no record.
    static std::optional<QString> meaningAfter(const std::uint8_t *colon, const std::uint8_t *end)
    {
        const auto *recordEnd
            = static_cast<const std::uint8_t *>(std::memchr(colon, scrambledNul, size_t(end - colon)));
        return recordEnd ? decodeScrambled(colon + 1, recordEnd) : std::nullopt;
    }

    std::optional<QString> findDecoded(const std::uint8_t *record, const std::uint8_t *end) const
    {
        while (const auto *recordEnd
            = static_cast<const std::uint8_t *>(std::memchr(record, scrambledNul, size_t(end - record)))) {
            const auto *colon = static_cast<const std::uint8_t *>(
                std::memchr(record, scrambledColon, size_t(recordEnd - record)));
            if (colon) {
                const auto headword = decodeScrambled(record, colon);
                if (headword && headword->toLower() == key)
                    return decodeScrambled(colon + 1, recordEnd);
            }
            record = recordEnd + 1;
        }
        return std::nullopt;
    }

    QString key;
    QByteArray keyBytes;
    bool asciiKey = false;
};

} // namespace

LookupResult LookupWord(const QString &path, const QString &word)
{
    LookupResult result;
    // A lookup per keystroke reads one file again and again: it stays open between lookups.
    thread_local platform::KeptFile kept;
    const platform::ReadOnlyFile *opened = kept.use(path);
    if (!opened)
        return result;
    const platform::ReadOnlyFile &file = *opened;
    const QString key = word.toLower();
    const std::int32_t bucket = BucketIndex(key);
    if (!isBucket(bucket))
        return result;

    std::uint8_t entries[8];
    if (!file.readAt(format::indexOffset + 4 * std::int64_t(bucket), entries, sizeof entries))
        return result;
    const std::int64_t start = readLe32(entries);
    const std::int64_t end = readLe32(entries + 4);
    if (start < 0 || end <= start)
        return result;

    // Real buckets are small and go into a buffer the thread keeps; a larger claim is checked
    // against the file's real size first, so a damaged index can never make us allocate more.
    // A bucket that runs past the end of the file gives a short read, which fails. A real bucket
    // holds a few kilobytes: one that claims more than largestBucket is damage, and reading it
    // (seconds and gigabytes for a sparse file) would freeze every keystroke of the panel.
    constexpr std::int64_t keptBufferSize = 64 * 1024;
    const std::int64_t size = end - start;
    if (size > format::largestBucket)
        return result;
    thread_local std::vector<std::uint8_t> keptBuffer;
    std::vector<std::uint8_t> largeBuffer;
    std::vector<std::uint8_t> *buffer = &keptBuffer;
    if (size > keptBufferSize) {
        if (end > file.size())
            return result;
        buffer = &largeBuffer;
    }
    if (std::int64_t(buffer->size()) < size)
        buffer->resize(size_t(size));
    if (!file.readAt(start, buffer->data(), size))
        return result;
    if (auto meaning = BucketScan(key).find(buffer->data(), buffer->data() + size)) {
        result.found = true;
        result.meaning = std::move(*meaning);
    }
    return result;
}

} // namespace dictionary
