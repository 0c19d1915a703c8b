// Word lists and paths a hostile tester hands the dictionary compiler.
#include "Fifo.h"
#include "WvdcTool.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// One word list and what must come of it: the list is compiled from a file, then judged by the
// compiler's standard error and by lookups in the dictionary it wrote.
struct ListCase
{
    const char *name;
    QByteArray list;
    QStringList reports; // each must be in the compiler's report
    // The count the report states. Comments and blank lines do not add to it: the first list has
    // an empty line between two CRs and still expects 0.
    int notStored;
    QList<std::pair<QString, QString>> found; // word and meaning
    QStringList missing;
};

TEST(WvdcHostile, WordListsAreReadLineByLineWhateverTheirLineEnds)
{
    // The NUL case passes its length because a QByteArray made from a plain literal ends at the
    // first NUL; ab, NUL, cd, tab, x and LF make the 8 bytes. The byte-order mark case fails if
    // the mark stays in front of the #: the line would no longer be a comment and, having no tab,
    // would count as not stored.
    const ListCase cases[] = {
        { "lone CR line ends", "apple\t苹果\rpear\t梨\r\rplum\t李子", {}, 0,
            { { "apple", "苹果" }, { "pear", "梨" }, { "plum", "李子" } }, {} },
        { "CR LF and LF mixed", "apple\t苹果\r\npear\t梨\n", {}, 0, { { "apple", "苹果" }, { "pear", "梨" } },
            {} },
        { "an empty headword", "\tx\napple\t苹果\n", { ":1: not stored: the headword is empty" }, 1,
            { { "apple", "苹果" } }, { "" } },
        { "a byte-order mark before a comment", "\xEF\xBB\xBF# words\napple\t苹果\n", {}, 0,
            { { "apple", "苹果" } }, {} },
        { "a NUL inside the headword", QByteArray("ab\0cd\tx\n", 8),
            { ":1: 'ab\\x00cd' not stored: it contains a NUL character, which ends a record" }, 1, {}, {} },
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        QFile list(folder.filePath("words.tsv"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(c.list);
        list.close();
        const QString output = folder.filePath("out.dat");
        const ToolRun compiled = wvdc({ "compile", list.fileName(), output });
        // Refused lines are no failure: the status is 0 even for the NUL case, whose one line is
        // not stored.
        EXPECT_EQ(compiled.status, 0);
        for (const QString &report : c.reports)
            EXPECT_TRUE(compiled.err.contains(report)) << compiled.err.toStdString();
        // The comma and space before the number keep 0 from matching the end of 10.
        EXPECT_TRUE(compiled.err.contains(QStringLiteral(", %1 lines not stored").arg(c.notStored)))
            << compiled.err.toStdString();
        for (const auto &[word, meaning] : c.found)
            EXPECT_EQ(wvdc({ "lookup", output, word }).out.toStdString(), QString(meaning + u'\n').toStdString());
        for (const QString &word : c.missing)
            EXPECT_EQ(wvdc({ "lookup", output, word }).status, 1) << word.toStdString();
    }
}

TEST(WvdcHostile, WhatIsNoRegularFileIsNeitherReadNorReplaced)
{
    QTemporaryDir folder;
    QFile list(folder.filePath("words.tsv"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("apple\t苹果\n");
    list.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.dat"));
    const Fifo fifo(folder.filePath("fifo.dat"));

    for (const char *name : { "folder.dat", "fifo.dat" }) {
        SCOPED_TRACE(name);
        // Opening a FIFO to read blocks until something opens it to write, so the wait is cut to
        // 10 seconds; a hang then comes back as status -1, not the 2 expected.
        const ToolRun lookup = wvdc({ "lookup", folder.filePath(name), "apple" }, 10000);
        EXPECT_EQ(lookup.status, 2) << "as for a missing file";
        EXPECT_TRUE(lookup.err.startsWith(QStringLiteral("wvdc: no file "))) << lookup.err.toStdString();
    }

    // Written through a temporary file and a rename, the dictionary would take the FIFO's place (as
    // root, that of /dev/null too).
    const ToolRun compiled = wvdc({ "compile", list.fileName(), folder.filePath("fifo.dat") }, 10000);
    EXPECT_EQ(compiled.status, 1);
    EXPECT_TRUE(compiled.err.contains(QStringLiteral("It is a pipe (FIFO), not a regular file.")))
        << compiled.err.toStdString();
    EXPECT_TRUE(fifo.exists());
}

// A disk that takes only the first 16 KiB of the dictionary: the write is short, not failed,
// and the compiler must not take it for the whole file.
TEST(WvdcHostile, ADictionaryThatDoesNotFitIsAFailureAndLeavesNoFile)
{
    QTemporaryDir folder;
    QFile list(folder.filePath("words.tsv"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The 3000 headwords alone come to 22890 characters, well past the 16384 bytes the child may
    // write. The test writes this list itself, outside that limit.
    for (int i = 0; i < 3000; ++i)
        list.write(QStringLiteral("word%1\t词语%1\n").arg(i).toUtf8());
    list.close();
    const QString output = folder.filePath("out.dat");

    QProcess child;
    // Runs in the child between fork and exec, so the limit and the ignored signal hold for the
    // compiler and not for the test process; both survive the exec.
    child.setChildProcessModifier([] {
        // By default SIGXFSZ ends the process that writes past its limit. Ignored, it lets the
        // write fail with EFBIG, whose text is the "File too large" expected below.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { 16 * 1024, 16 * 1024 };
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    child.start(QStringLiteral(WVDC_PATH), { "compile", list.fileName(), output });
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString err = QString::fromUtf8(child.readAllStandardError());
    EXPECT_EQ(child.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(
        err.contains(QStringLiteral("wvdc: cannot write ") + output + QStringLiteral(": File too large")))
        << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("records written"))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(output));
    // Hidden files are listed too, so a temporary file left behind would show even if its name
    // began with a dot.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "words.tsv" });
}

} // namespace
