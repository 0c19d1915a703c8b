/*
 * Checks the path from a headword to its meaning: key to bucket number, bucket number to index
 * entries, bucket bytes to a matching record. The first two tests pin the arithmetic with plain
 * numbers, and the others run LookupWord on files that DictionaryWriter built in a temporary
 * folder. One test damages a good file in a different way for each case. A damaged file must give
 * not found and an empty meaning, so a caller has one kind of failure to handle.
 */
#include "LookupWord.h"

#include "BucketIndex.h"
#include "DictionaryFixture.h"
#include "DictionaryFormat.h"

#include <gtest/gtest.h>

using dictionary::BucketIndex;
using dictionary::DictionaryWriter;
using dictionary::LookupWord;

namespace {

struct BucketCase
{
    const char16_t *key;
    std::int32_t bucket;
};

TEST(BucketIndex, NumbersKeysAsTheIndexExpects)
{
    // With c1 to c3 the first three GBK codes after lower-casing, the bucket is (c1 - 97) * 676 +
    // (c2 - 97) * 26 + (c3 - 97), and a missing character adds 0. "apple" gives 0 + 15 * 26 + 15 =
    // 405. Codes below 97 subtract: "o'clock" gives 14 * 676 - 58 * 26 + 2 = 7958, the bucket of
    // "luc" too. The sum can be negative, as for "3d".
    const BucketCase cases[] = {
        { u"", 0 },
        { u"a", 0 },
        { u"aaa", 0 },
        { u"aab", 1 },
        { u"aba", 26 },
        { u"baa", 676 },
        { u"an", 338 },
        { u"apple", 405 },
        { u"APPLE", 405 },
        { u"zzz", 17575 },
        { u"zzzzz", 17575 },
        { u"o'clock", 7958 },
        { u"luc", 7958 },
        { u"3d", (51 - 97) * 676 + 3 * 26 },
        { u" apple", (32 - 97) * 676 + 15 },
        // Double-byte GBK characters count as negative codes: 啊 is B0A1.
        { u"啊", (0xB0A1 - 65536 - 97) * 676 },
        { u"a\u20ac", (0x80 - 97) * 26 },
        // A character GBK lacks counts as "?".
        { u"\U0001F600", (63 - 97) * 676 + (63 - 97) * 26 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(BucketIndex(QString::fromUtf16(c.key)), c.bucket)
            << QString::fromUtf16(c.key).toStdString();
}

TEST(BucketIndex, IndexEntriesLieWhereTheFormatSays)
{
    // Entries are four bytes wide and start at byte 32, so "apple" lies at 32 + 4 * 405 = 1652.
    const std::pair<const char16_t *, std::int64_t> cases[]
        = { { u"a", 32 }, { u"an", 1384 }, { u"apple", 1652 }, { u"zzz", 70332 } };
    for (const auto &[key, offset] : cases)
        EXPECT_EQ(dictionary::format::indexOffset + 4 * BucketIndex(QString::fromUtf16(key)), offset);
    // Bucket 17575 ends where entry 17576 says, so the index needs one entry more than there are
    // buckets.
    EXPECT_EQ(dictionary::format::indexOffset + 4 * (BucketIndex(u"zzz") + 1), 70336);
}

class LookupWordTest : public testing::Test
{
protected:
    void SetUp() override
    {
        DictionaryWriter writer;
        const std::pair<const char16_t *, const char16_t *> records[] = {
            { u"Apple", u"苹果" },
            { u"a", u"一个" },
            { u"an", u"一（元音前）" },
            { u"run", u"跑:逃" },
            { u"zzz", u"打鼾声" },
            { u"o'clock", u"点钟" },
            { u"hello", u"你好" },
        };
        for (const auto &[headword, meaning] : records)
            ASSERT_EQ(writer.add(QString::fromUtf16(headword), QString::fromUtf16(meaning)),
                DictionaryWriter::Problem::None);
        // Records the compiler itself never writes, as other builders of files might.
        writer.addRecordText(BucketIndex(u"set"), DictionaryFixture::gbk(u"set:放置"_qs));
        // Both records match "set" when case is ignored, and the first one in the bucket must win.
        writer.addRecordText(BucketIndex(u"set"), DictionaryFixture::gbk(u"SET:第二"_qs));
        // Without a colon there is no meaning, so the lookup must step over this record to the
        // next.
        writer.addRecordText(BucketIndex(u"sun"), DictionaryFixture::gbk(u"sun"_qs));
        writer.addRecordText(BucketIndex(u"sun"), DictionaryFixture::gbk(u"sun:太阳"_qs));
        // The headword ends at the first colon, so the second one belongs to the meaning.
        writer.addRecordText(BucketIndex(u"big"), DictionaryFixture::gbk(u"big::大"_qs));
        path = fixture.write("wvd.dat", writer);
    }

    DictionaryFixture fixture;
    QString path;
};

struct LookupCase
{
    const char16_t *word;
    const char16_t *meaning; // nullptr: not found
};

TEST_F(LookupWordTest, FindsExactlyTheRecordsTheFormatAllows)
{
    // Several misses share a bucket with a real record, so the whole headword has to be compared:
    // "zzzz" falls into bucket 17575 with "zzz", and "aaa" into bucket 0 with "a". "3d" gives -46
    // * 676 + 78 = -31018, which is outside the index.
    const LookupCase cases[] = {
        { u"apple", u"苹果" },
        { u"Apple", u"苹果" },
        { u"APPLE", u"苹果" },
        { u"a", u"一个" },
        { u"an", u"一（元音前）" },
        { u"run", u"跑:逃" },
        { u"big", u":大" },
        { u"zzz", u"打鼾声" },
        { u"o'clock", u"点钟" },
        { u"set", u"放置" },
        { u"sun", u"太阳" },
        { u"hello", u"你好" },
        { u"apple ", nullptr },
        { u" apple", nullptr },
        { u"appl", nullptr },
        { u"apples", nullptr },
        { u"", nullptr },
        { u"3d", nullptr },
        { u"苹果", nullptr },
        { u"zzzz", nullptr },
        { u"aaa", nullptr },
        { u"ap:ple", nullptr },
        { u"sun:太阳", nullptr },
        { u"hel", nullptr },
    };
    for (const auto &c : cases) {
        const auto result = LookupWord(path, QString::fromUtf16(c.word));
        SCOPED_TRACE(QString::fromUtf16(c.word).toStdString());
        EXPECT_EQ(result.found, c.meaning != nullptr);
        EXPECT_EQ(result.meaning, c.meaning ? QString::fromUtf16(c.meaning) : QString());
    }
}

TEST_F(LookupWordTest, OnlyTheHeadwordsOwnBucketIsSearched)
{
    DictionaryWriter writer;
    // "ocl" is bucket 9527, while a lookup of "o'clock" goes to bucket 7958, which is empty here.
    writer.addRecordText(BucketIndex(u"ocl"), DictionaryFixture::gbk(u"o'clock:点钟"_qs));
    EXPECT_FALSE(LookupWord(fixture.write("misplaced.dat", writer), u"o'clock"_qs).found);
}

TEST_F(LookupWordTest, ReadsTheFileAfreshOnEveryCall)
{
    EXPECT_TRUE(LookupWord(path, u"hello"_qs).found);
    DictionaryWriter writer;
    writer.add(u"hello"_qs, u"喂"_qs);
    // The path stays the same, so contents remembered from the first lookup would still give the
    // old meaning.
    fixture.write("wvd.dat", writer);
    EXPECT_EQ(LookupWord(path, u"hello"_qs).meaning, u"喂"_qs);
}

// Each case damages a good file; every damage must end in a quiet not-found.
struct Damage
{
    const char *what;
    const char16_t *word;
    std::function<void(QByteArray &)> apply;
};

TEST(LookupWordDamage, EveryFailureIsAQuietNotFound)
{
    DictionaryWriter writer;
    writer.add(u"apple"_qs, u"苹果"_qs);
    writer.add(u"zzz"_qs, u"打鼾声"_qs);
    const QByteArray good = writer.fileContents();
    const int apple = BucketIndex(u"apple");
    const int zzz = BucketIndex(u"zzz");
    const std::int32_t appleStart = DictionaryFixture::indexEntry(good, apple);

    // The record at appleStart holds "apple:" in bytes 0 to 5, the meaning's four GBK bytes in 6
    // to 9 and the NUL in 10. Bytes are stored XORed with scrambleKey, so storing the key itself
    // decodes to NUL, and at byte 9 that splits the second character. The index cut at + 6 keeps
    // the start entry whole but leaves two of the end entry's four bytes.
    const Damage damages[] = {
        { "empty file", u"apple", [](QByteArray &f) { f.clear(); } },
        { "header only", u"apple", [](QByteArray &f) { f.truncate(32); } },
        { "index cut before the entry", u"apple", [&](QByteArray &f) { f.truncate(32 + 4 * apple + 6); } },
        { "bucket cut short", u"apple", [&](QByteArray &f) { f.truncate(appleStart + 3); } },
        { "bucket start beyond the end", u"apple",
            [&](QByteArray &f) { DictionaryFixture::setIndexEntry(f, apple, f.size() + 10); } },
        { "bucket end beyond the end", u"apple",
            [&](QByteArray &f) {
                DictionaryFixture::setIndexEntry(f, apple + 1, std::numeric_limits<std::int32_t>::max());
            } },
        { "bucket end before its start", u"apple",
            [&](QByteArray &f) { DictionaryFixture::setIndexEntry(f, apple + 1, appleStart - 1); } },
        { "negative bucket start", u"apple",
            [&](QByteArray &f) { DictionaryFixture::setIndexEntry(f, apple, -5); } },
        { "last index entry beyond the end", u"zzz",
            [&](QByteArray &f) { DictionaryFixture::setIndexEntry(f, zzz + 1, f.size() + 1); } },
        { "undecodable meaning", u"apple",
            [&](QByteArray &f) { f[appleStart + 6] = char(0xFF ^ dictionary::format::scrambleKey); } },
        { "meaning ends in half a character", u"apple",
            [&](QByteArray &f) { f[appleStart + 9] = char(dictionary::format::scrambleKey); } },
        { "no final NUL", u"apple",
            [&](QByteArray &f) { f[appleStart + 10] = char(0x20 ^ dictionary::format::scrambleKey); } },
    };
    DictionaryFixture fixture;
    for (const auto &damage : damages) {
        // A fresh copy for each case, so that one damage does not hide the next.
        QByteArray file = good;
        damage.apply(file);
        const QString path = fixture.write(QString::fromLatin1(damage.what), file);
        SCOPED_TRACE(damage.what);
        const auto result = LookupWord(path, QString::fromUtf16(damage.word));
        EXPECT_FALSE(result.found);
        EXPECT_TRUE(result.meaning.isEmpty());
    }
    EXPECT_FALSE(LookupWord(fixture.path("missing.dat"), u"apple"_qs).found);
    EXPECT_FALSE(LookupWord(fixture.path(""), u"apple"_qs).found); // a folder, not a file
}

TEST(LookupWordDamage, AnEmptyBucketFindsNothing)
{
    DictionaryWriter writer;
    DictionaryFixture fixture;
    const QString path = fixture.write("empty.dat", writer);
    const QByteArray file = writer.fileContents();
    // Equal start and end entries make bucket 405 zero bytes long.
    EXPECT_EQ(DictionaryFixture::indexEntry(file, 405), DictionaryFixture::indexEntry(file, 406));
    const auto result = LookupWord(path, u"apple"_qs);
    EXPECT_FALSE(result.found);
    EXPECT_TRUE(result.meaning.isEmpty());
}

} // namespace
