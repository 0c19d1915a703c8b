// The dictionary compiler as a user runs it, and the wvd.dat the build ships.
#include "LookupWord.h"
#include "WvdcTool.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

TEST(Wvdc, CompilesAWordListAndReportsWhatItCannotStore)
{
    QTemporaryDir folder;
    QFile list(folder.filePath("words.tsv"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("# comment\n"
               "apple\t苹果\r\n"
               "Apple\t苹果公司\n" // 3: repeats line 2
               "3d\t三维\n" // 4: no bucket
               "ab:c\t冒号\n" // 5: colon in the headword
               "smile\t微笑\xF0\x9F\x98\x80\n" // 6: not in GBK
               "no tab here\n" // 7
               "bad\t\xFF\xFE\n" // 8: not UTF-8
               "o'clock\t点钟\n"
               "\n"
               "run\t跑:逃\n");
    list.close();
    const QString first = folder.filePath("first.dat");
    const QString second = folder.filePath("second.dat");

    const ToolRun compiled = wvdc({ "compile", list.fileName(), first });
    EXPECT_EQ(compiled.status, 0);
    for (const char *expected : { ":3: 'Apple' not stored: it repeats the headword of line 2",
             ":4: '3d' not stored: its bucket", ":5: 'ab:c' not stored",
             ":6: 'smile' not stored: it has characters that GBK cannot hold", ":7: not stored: no tab",
             ":8: not stored: the line is not valid UTF-8", "3 records written", "6 lines not stored" })
        EXPECT_TRUE(compiled.err.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                        << compiled.err.toStdString();

    ASSERT_EQ(wvdc({ "compile", list.fileName(), second }).status, 0);
    EXPECT_EQ(readAll(first), readAll(second)) << "output must be deterministic";

    const ToolRun found = wvdc({ "lookup", first, "APPLE" });
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out, u"苹果\n"_qs);
    // One word prints its meaning alone; several print a line each, with word, tab and meaning, in
    // the order asked.
    EXPECT_EQ(wvdc({ "lookup", first, "run", "o'clock" }).out, u"run\t跑:逃\no'clock\t点钟\n"_qs);
    // A lookup ends with 1 when the word is not there, and with 2 when the dictionary is missing
    // or no arguments follow. A compile ends with 1 when its list is missing.
    EXPECT_EQ(wvdc({ "lookup", first, "pear" }).status, 1);
    EXPECT_EQ(wvdc({ "lookup", folder.filePath("none.dat"), "apple" }).status, 2);
    EXPECT_EQ(wvdc({ "compile", folder.filePath("none.tsv"), second }).status, 1);
    EXPECT_EQ(wvdc({ "lookup" }).status, 2);
}

TEST(ShippedDictionary, HasTheWordsAUserTriesFirst)
{
    const QString path = QStringLiteral(WVD_DAT_PATH);
    // readAll gives an empty array for a file it cannot open, so a dictionary that was not built
    // fails on the size below, before bytes 12 to 15 are read.
    const QByteArray header = readAll(path).left(32);
    ASSERT_EQ(header.size(), 32) << "wvd.dat was not built";
    EXPECT_TRUE(header.startsWith("WVDICT"));
    // Read as little-endian whatever the byte order of the machine that runs the test.
    EXPECT_GE(qFromLittleEndian<std::uint32_t>(header.constData() + 12), 50000u);

    // Part of a meaning is enough. Inflected forms must be found as they stand: ran has to lead to
    // the meaning of run, children to that of child.
    const std::pair<const char *, const char16_t *> words[] = {
        { "apple", u"苹果" },
        { "Apple", u"苹果" },
        { "apples", u"苹果" },
        { "dictionary", u"词典" },
        { "o'clock", u"点钟" },
        { "ran", u"跑" },
        { "children", u"孩子" },
        { "went", u"去" },
    };
    for (const auto &[word, part] : words) {
        const auto result = dictionary::LookupWord(path, QString::fromLatin1(word));
        EXPECT_TRUE(result.found) << word;
        EXPECT_TRUE(result.meaning.contains(QString::fromUtf16(part)))
            << word << ": " << result.meaning.toStdString();
    }
}

// Meanings that belong to another word spelled alike, to another sense or to a synonym's other
// sense stay out, and each sense of a word used in two parts of speech shows.
TEST(ShippedDictionary, KeepsMeaningsWithTheirOwnWord)
{
    const QString path = QStringLiteral(WVD_DAT_PATH);
    struct Case {
        const char *word;
        const char16_t *has;
        const char16_t *lacks;
    };
    // A row holds one wanted text, so lay has two rows: one as the past tense of lie and one as a
    // verb of its own.
    const Case cases[] = {
        { "lay", u"躺（lie的过去式）", u"说谎" },
        { "lay", u"放置", nullptr },
        { "lain", u"躺", u"说谎" },
        { "lying", u"躺", nullptr },
        { "kind", u"仁慈", u"路" },
        { "light", u"轻", nullptr },
        { "USA", u"美国", u"美洲" },
        { "Dr", u"博士", u"太长不看" },
        { "apple", u"苹果", u"家伙" },
        { "organised", u"（organise的", nullptr },
        { "travellers", u"（traveller的", nullptr },
        { "curtain", u"窗帘", nullptr },
    };
    for (const auto &[word, has, lacks] : cases) {
        const auto result = dictionary::LookupWord(path, QString::fromLatin1(word));
        ASSERT_TRUE(result.found) << word;
        EXPECT_TRUE(result.meaning.contains(QString::fromUtf16(has))) << word << ": " << result.meaning.toStdString();
        // A null pointer would become an empty string, which contains() finds in any text, so the
        // check would fail.
        if (lacks) {
            EXPECT_FALSE(result.meaning.contains(QString::fromUtf16(lacks))) << word << ": " << result.meaning.toStdString();
        }
    }
}

} // namespace
