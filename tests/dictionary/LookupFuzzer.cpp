// libFuzzer target: LookupWord over arbitrary dictionary files. The input chooses the word,
// the two index entries of its bucket and the bucket bytes, or (flag 4) the whole file, so
// the fuzzer reaches the scan quickly instead of guessing a 70 KB index.
#include "BucketIndex.h"
#include "DictionaryFormat.h"
#include "LookupWord.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <unistd.h>

namespace {

const QString path = QStringLiteral("/dev/shm/speakdesk-lookup-fuzz-%1.dat").arg(::getpid());

std::uint32_t take32(const std::uint8_t *&data, size_t &size)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4 && size > 0; ++i, ++data, --size)
        value |= std::uint32_t(*data) << (8 * i);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    using namespace dictionary;
    if (size < 2)
        return 0;
    const std::uint8_t flags = *data++;
    const size_t wordLength = std::min<size_t>(*data++ % 24, size - 2);
    size -= 2;
    const QString word = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(wordLength));
    data += wordLength;
    size -= wordLength;
    std::uint32_t start = take32(data, size);
    std::uint32_t end = take32(data, size);
    const QByteArray rest(reinterpret_cast<const char *>(data), qsizetype(size));

    QByteArray file;
    if (flags & 4) {
        file = rest;
    } else {
        file = QByteArray(format::firstBucketOffset, '\0');
        for (int entry = 0; entry < format::indexEntryCount; ++entry)
            qToLittleEndian(
                std::int32_t(format::firstBucketOffset), file.data() + format::indexOffset + 4 * entry);
        file.append(rest);
        const std::int32_t bucket = BucketIndex(word.toLower());
        if (isBucket(bucket)) {
            if (flags & 1) { // offsets inside the bucket region, where most of the logic is
                start = format::firstBucketOffset + start % (rest.size() + 1);
                end = format::firstBucketOffset + end % (rest.size() + 1);
            }
            qToLittleEndian(start, file.data() + format::indexOffset + 4 * bucket);
            qToLittleEndian(end, file.data() + format::indexOffset + 4 * (bucket + 1));
        }
        if (flags & 2)
            file.truncate(qsizetype(end % (file.size() + 1)));
    }
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size())
        return 0;
    out.close();

    const LookupResult result = LookupWord(path, word);
    if (!result.found && !result.meaning.isEmpty())
        __builtin_trap(); // a not-found result must carry no meaning
    if (result.found && result.meaning.contains(QChar(0)))
        __builtin_trap(); // a meaning never includes its record's NUL
    return 0;
}
