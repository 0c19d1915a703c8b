/*
 * Collects dictionary records in memory, sorted into buckets, and lays them out as one file image:
 * header, index of offsets, then the buckets. add checks and encodes a headword with its meaning
 * and hands the bytes to addRecordText, which scrambles and stores them. fileContents only joins
 * what is stored, so it can be called between additions.
 */
#include "DictionaryWriter.h"

#include "BucketIndex.h"
#include "CodePage.h"
#include "DictionaryFormat.h"

#include <QtEndian>
#include <limits>
#include <vector>

namespace dictionary {

struct DictionaryWriter::Private
{
    // Indexed by bucket number; the bytes are already scrambled and include the record
    // terminators.
    std::vector<QByteArray> buckets = std::vector<QByteArray>(format::bucketCount);
    std::int64_t bucketBytes = 0;
    int records = 0;
    platform::CodePage gbk { platform::gbkCodePage };
};

DictionaryWriter::DictionaryWriter()
    : d(std::make_unique<Private>())
{
}

// Defined here because unique_ptr needs the complete Private to delete it.
DictionaryWriter::~DictionaryWriter() = default;

DictionaryWriter::Problem DictionaryWriter::add(const QString &headword, const QString &meaning)
{
    // Only the headword is checked: with "a" and "x:y" the record is "a:x:y", and its first colon
    // is still the separator.
    if (headword.contains(u':'))
        return Problem::ColonInHeadword;
    if (headword.contains(QChar(0)) || meaning.contains(QChar(0)))
        return Problem::ControlCharacter;
    const std::int32_t bucket = BucketIndex(headword);
    if (!isBucket(bucket))
        return Problem::NoBucket;
    const auto text = d->gbk.encode(QString(headword % u':' % meaning));
    if (!text)
        return Problem::NotGbk;
    return addRecordText(bucket, *text);
}

// Expects text already in GBK and does not search it for colons or NULs. A refused record leaves
// the buckets and totals unchanged.
DictionaryWriter::Problem DictionaryWriter::addRecordText(int bucket, const QByteArray &gbkText)
{
    if (!isBucket(bucket))
        return Problem::NoBucket;
    // The index holds signed 32-bit offsets, and the last one equals the file size, so header,
    // index and buckets together must fit that range.
    const std::int64_t limit = std::numeric_limits<std::int32_t>::max() - format::firstBucketOffset;
    if (d->bucketBytes + gbkText.size() + 1 > limit)
        return Problem::TooLarge;
    QByteArray &target = d->buckets[size_t(bucket)];
    if (target.size() + gbkText.size() + 1 > format::largestBucket)
        return Problem::BucketTooLarge;
    for (char c : gbkText)
        target.append(char(std::uint8_t(c) ^ format::scrambleKey));
    // Zero XOR the key is the key itself, so unscrambling turns this byte back into NUL.
    target.append(char(format::scrambleKey)); // the NUL that ends the record
    d->bucketBytes += gbkText.size() + 1;
    ++d->records;
    return Problem::None;
}

int DictionaryWriter::recordCount() const
{
    return d->records;
}

QByteArray DictionaryWriter::fileContents() const
{
    QByteArray file(format::firstBucketOffset, '\0');
    auto *bytes = reinterpret_cast<uchar *>(file.data());
    std::copy(std::begin(format::magic), std::end(format::magic), file.data());
    qToLittleEndian<std::uint32_t>(format::formatVersion, bytes + 8);
    qToLittleEndian<std::uint32_t>(std::uint32_t(d->records), bytes + 12);
    bytes[16] = format::scrambleKey;

    // Reserving may move the buffer, so bytes must not be used from here on; the writes below call
    // file.data() again.
    file.reserve(file.size() + d->bucketBytes);
    for (std::int32_t b = 0; b < format::bucketCount; ++b) {
        // The size before the append is where bucket b starts. If bucket 0 holds 10 bytes, entry 1
        // is firstBucketOffset + 10; an empty bucket has the same offset as the next entry.
        qToLittleEndian<std::int32_t>(
            std::int32_t(file.size()), reinterpret_cast<uchar *>(file.data()) + format::indexOffset + 4 * b);
        file.append(d->buckets[size_t(b)]);
    }
    // One entry more than there are buckets, so the last bucket's length is also the difference of
    // two neighbouring entries.
    qToLittleEndian<std::int32_t>(std::int32_t(file.size()),
        reinterpret_cast<uchar *>(file.data()) + format::indexOffset + 4 * format::bucketCount);
    return file;
}

QString DictionaryWriter::describe(Problem problem)
{
    // The texts spell out the limits as numbers, so they have to change along with the format
    // constants.
    switch (problem) {
    case Problem::None:
        return QStringLiteral("stored");
    case Problem::NoBucket:
        return QStringLiteral("its bucket lies outside 0...17575, so no lookup can reach it");
    case Problem::NotGbk:
        return QStringLiteral("it has characters that GBK cannot hold");
    case Problem::ColonInHeadword:
        return QStringLiteral("its headword contains ':', which separates headword and meaning");
    case Problem::ControlCharacter:
        return QStringLiteral("it contains a NUL character, which ends a record");
    case Problem::TooLarge:
        return QStringLiteral("the file would pass 2 GiB, beyond what the index can address");
    case Problem::BucketTooLarge:
        return QStringLiteral("its bucket would pass 16 MiB, more than a lookup reads");
    }
    return {};
}

} // namespace dictionary
