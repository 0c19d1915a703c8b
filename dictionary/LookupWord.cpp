#include "LookupWord.h"

#include "BucketIndex.h"
#include "CodePage.h"
#include "DictionaryFormat.h"
#include "ReadOnlyFile.h"

#include <QByteArray>
#include <cstring>
#include <memory>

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

std::optional<QString> decodeScrambled(const std::uint8_t *begin, const std::uint8_t *end)
{
    QByteArray bytes(reinterpret_cast<const char *>(begin), end - begin);
    for (char &c : bytes)
        c = char(std::uint8_t(c) ^ scrambleKey);
    thread_local const platform::CodePage gbk(platform::gbkCodePage);
    return gbk.decode(bytes);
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

    std::optional<QString> find(const std::uint8_t *p, const std::uint8_t *end) const
    {
        while (p < end) {
            const auto *recordEnd
                = static_cast<const std::uint8_t *>(std::memchr(p, scrambledNul, size_t(end - p)));
            if (!recordEnd)
                break; // Text after the last NUL is no record.
            const auto *colon = matchHeadword(p, recordEnd);
            if (colon)
                return decodeScrambled(colon + 1, recordEnd);
            p = recordEnd + 1;
        }
        return std::nullopt;
    }

private:
    // The position of the record's first colon when its headword matches the key.
    const std::uint8_t *matchHeadword(const std::uint8_t *record, const std::uint8_t *recordEnd) const
    {
        if (asciiKey) {
            const qsizetype length = keyBytes.size();
            qsizetype i = 0;
            for (; i < length && record + i < recordEnd; ++i) {
                std::uint8_t c = plain(record + i);
                if (c >= 0x80)
                    return matchDecoded(record, recordEnd);
                if (c >= 'A' && c <= 'Z')
                    c += 'a' - 'A';
                if (c != std::uint8_t(keyBytes[i]))
                    return nullptr;
            }
            const auto *colon = record + length;
            return i == length && colon < recordEnd && *colon == scrambledColon ? colon : nullptr;
        }
        return matchDecoded(record, recordEnd);
    }

    const std::uint8_t *matchDecoded(const std::uint8_t *record, const std::uint8_t *recordEnd) const
    {
        const auto *colon = static_cast<const std::uint8_t *>(
            std::memchr(record, scrambledColon, size_t(recordEnd - record)));
        if (!colon)
            return nullptr;
        const auto headword = decodeScrambled(record, colon);
        return headword && headword->toLower() == key ? colon : nullptr;
    }

    QString key;
    QByteArray keyBytes;
    bool asciiKey = false;
};

} // namespace

LookupResult LookupWord(const QString &path, const QString &word)
{
    LookupResult result;
    const platform::ReadOnlyFile file(path);
    if (!file.isOpen())
        return result;
    const QString key = word.toLower();
    const std::int32_t bucket = BucketIndex(key);
    if (!isBucket(bucket))
        return result;

    std::uint8_t entries[8];
    if (!file.readAt(format::indexOffset + 4 * std::int64_t(bucket), entries, sizeof entries))
        return result;
    const std::int64_t start = readLe32(entries);
    const std::int64_t end = readLe32(entries + 4);
    // Checked against the real size, so a damaged index can never make us allocate more.
    const std::int64_t fileSize = file.size();
    if (start < 0 || end < start || end > fileSize)
        return result;
    if (start == end)
        return result;

    const auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(size_t(end - start));
    if (!file.readAt(start, bytes.get(), end - start))
        return result;
    if (auto meaning = BucketScan(key).find(bytes.get(), bytes.get() + (end - start))) {
        result.found = true;
        result.meaning = std::move(*meaning);
    }
    return result;
}

} // namespace dictionary
