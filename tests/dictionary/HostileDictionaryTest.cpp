// Dictionary files a hostile tester hands the lookup: nothing hangs, nothing reads without bound.
#include "BucketIndex.h"
#include "DictionaryFixture.h"
#include "DictionaryFormat.h"
#include "Fifo.h"
#include "LookupWord.h"

#include <QFile>
#include <gtest/gtest.h>
#include <limits>

using namespace dictionary;
using namespace std::chrono_literals;

TEST(HostileDictionary, AFifoIsNoDictionaryAndDoesNotBlock)
{
    DictionaryFixture fixture;
    const Fifo fifo(fixture.path("wvd.dat"));
    LookupResult result;
    EXPECT_TRUE(fifo.returnsWithin(5s, [&] { result = LookupWord(fixture.path("wvd.dat"), u"apple"_qs); }));
    EXPECT_FALSE(result.found);
    EXPECT_TRUE(result.meaning.isEmpty());
}

// The file stays open between lookups; what the path names at each lookup is what is read.
TEST(HostileDictionary, AReplacedOrRemovedFileIsSeenAtTheNextLookup)
{
    DictionaryFixture fixture;
    const QString path = fixture.path("wvd.dat");
    const auto dictionaryWith = [](const QString &meaning) {
        DictionaryWriter writer;
        writer.add(u"apple"_qs, meaning);
        return writer.fileContents();
    };
    fixture.write("wvd.dat", dictionaryWith(u"苹果"_qs));
    EXPECT_EQ(LookupWord(path, u"apple"_qs).meaning, u"苹果"_qs);
    // Replaced by another file, as an update renames one over it.
    const QString next = fixture.write("next.dat", dictionaryWith(u"苹果树"_qs));
    ASSERT_TRUE(QFile::remove(path) && QFile::rename(next, path));
    EXPECT_EQ(LookupWord(path, u"apple"_qs).meaning, u"苹果树"_qs);
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(LookupWord(path, u"apple"_qs).found);
    {
        // A FIFO in its place is never opened, so nothing waits.
        const Fifo fifo(path);
        LookupResult result;
        EXPECT_TRUE(fifo.returnsWithin(5s, [&] { result = LookupWord(path, u"apple"_qs); }));
        EXPECT_FALSE(result.found);
    }
    fixture.write("wvd.dat", dictionaryWith(u"苹果"_qs));
    EXPECT_EQ(LookupWord(path, u"apple"_qs).meaning, u"苹果"_qs);
}

TEST(HostileDictionary, ABucketClaimingMoreThan16MiBIsDamage)
{
    // The claimed bucket lies inside a sparse file, so only the claim is wrong; the real records at
    // its start would be found by a lookup that reads it all (seconds and gigabytes for 2 GiB).
    struct Case
    {
        const char *name;
        std::int64_t claimed;
        bool found;
    };
    const Case cases[] = {
        { "16 MiB, the most a lookup reads", format::largestBucket, true },
        { "one byte more", format::largestBucket + 1, false },
        { "2 GiB", std::numeric_limits<std::int32_t>::max() - format::firstBucketOffset - 1, false },
    };
    DictionaryWriter writer;
    writer.add(u"apple"_qs, u"苹果"_qs);
    const int apple = BucketIndex(u"apple");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = writer.fileContents();
        const std::int32_t start = DictionaryFixture::indexEntry(file, apple);
        DictionaryFixture::setIndexEntry(file, apple + 1, std::int32_t(start + c.claimed));
        DictionaryFixture fixture;
        const QString path = fixture.write("sparse.dat", file);
        ASSERT_TRUE(QFile::resize(path, start + c.claimed));
        const LookupResult result = LookupWord(path, u"apple"_qs);
        EXPECT_EQ(result.found, c.found);
        EXPECT_EQ(result.meaning.isEmpty(), !c.found);
    }
}
