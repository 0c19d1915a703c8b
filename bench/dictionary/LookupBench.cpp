// LookupWord on the shipped wvd.dat with a warm page cache, beside the floor of the same
// system calls made by hand and beside an indexed SQLite lookup of the same entries.
// Prints the two ratios after the table; LookupWord should stay within 1.5 x the floor.
#include "BucketIndex.h"
#include "DictionaryFormat.h"
#include "LookupWord.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <map>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace {

// The macro has to expand to a string literal, because QStringLiteral builds the QString at
// compile time.
const QString dictionaryPath = QStringLiteral(WVD_DAT_PATH);

// Common words, with a few the dictionary lacks, so both outcomes are timed.
const char *const sampleWords[] = {
    "the",
    "of",
    "and",
    "to",
    "in",
    "is",
    "you",
    "that",
    "it",
    "he",
    "was",
    "for",
    "on",
    "are",
    "as",
    "with",
    "his",
    "they",
    "at",
    "be",
    "this",
    "have",
    "from",
    "or",
    "one",
    "had",
    "by",
    "word",
    "but",
    "not",
    "what",
    "all",
    "were",
    "we",
    "when",
    "your",
    "can",
    "said",
    "there",
    "use",
    "an",
    "each",
    "which",
    "she",
    "do",
    "how",
    "their",
    "if",
    "will",
    "up",
    "other",
    "about",
    "out",
    "many",
    "then",
    "them",
    "these",
    "so",
    "some",
    "her",
    "would",
    "make",
    "like",
    "him",
    "into",
    "time",
    "has",
    "look",
    "two",
    "more",
    "write",
    "go",
    "see",
    "number",
    "no",
    "way",
    "could",
    "people",
    "my",
    "than",
    "first",
    "water",
    "been",
    "call",
    "who",
    "oil",
    "its",
    "now",
    "find",
    "long",
    "down",
    "day",
    "did",
    "get",
    "come",
    "made",
    "may",
    "part",
    "apple",
    "computer",
    "dictionary",
    "beautiful",
    "government",
    "understand",
    "quickly",
    "o'clock",
    "Apple",
    "apples",
    "ran",
    "children",
    "xyzzy",
    "qwerty",
    "contract",
    "construct",
    "consider",
    "continue",
    "control",
    "present",
    "prepare",
    "president",
    "pressure",
    "process",
    "produce",
    "program",
    "protect",
    "provide",
};

// A sample word with the file position of its index entry, worked out before timing so that the
// floor pays for nothing but its system calls.
struct Probe
{
    QString word;
    std::int64_t indexOffset;
};

std::vector<Probe> probes()
{
    std::vector<Probe> list;
    for (const char *word : sampleWords) {
        const QString text = QString::fromLatin1(word);
        // Index entries are 4 bytes wide, so bucket 3 is found 12 bytes past the start of the
        // index. Only the bucket is computed from the lowercased word: "Apple" and "apple" share
        // an offset, while LookupWord still receives the spelling of the sample.
        list.push_back(
            { text, dictionary::format::indexOffset + 4 * dictionary::BucketIndex(text.toLower()) });
    }
    return list;
}

void lookupWord(benchmark::State &state)
{
    const auto list = probes();
    size_t i = 0;
    for (auto _ : state) {
        auto result = dictionary::LookupWord(dictionaryPath, list[i].word);
        benchmark::DoNotOptimize(result);
        // Goes round the samples in turn, so the time per iteration averages over hits and misses
        // alike.
        i = (i + 1) % list.size();
    }
}

// Only the system calls a lookup cannot avoid, into a buffer that is already there.
void systemCallFloor(benchmark::State &state)
{
    const auto list = probes();
    // Encoded once outside the loop, as open() takes bytes and the conversion is no part of the
    // floor.
    const QByteArray path = QFile::encodeName(dictionaryPath);
    std::vector<char> buffer(1 << 20);
    size_t i = 0;
    for (auto _ : state) {
        // Opened and closed in each iteration, so the cost of both calls counts towards the floor.
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        // An entry holds where its bucket starts, and the entry after it marks the end: 1000 and
        // 1600 mean 600 bytes read from offset 1000. The last bucket therefore needs one more
        // entry behind it.
        std::int32_t entries[2];
        if (::pread(fd, entries, sizeof entries, list[i].indexOffset) != sizeof entries)
            state.SkipWithError("short index read");
        // A bucket larger than the 1 MiB buffer is read only as far as the buffer reaches.
        const ssize_t size = std::min<ssize_t>(entries[1] - entries[0], ssize_t(buffer.size()));
        benchmark::DoNotOptimize(::pread(fd, buffer.data(), size_t(size), entries[0]));
        ::close(fd);
        i = (i + 1) % list.size();
    }
}

// Fills a temporary database from the word list on construction, then answers lookups through one
// prepared statement, so that neither the filling nor the parsing of SQL is part of a lookup.
class SqliteDictionary
{
public:
    SqliteDictionary()
    {
        sqlite3_open(folder.filePath("words.db").toUtf8().constData(), &db);
        // WITHOUT ROWID stores the rows in the primary key's own B-tree, so a lookup searches one
        // tree instead of an index and then the table.
        sqlite3_exec(db, "CREATE TABLE words(headword TEXT PRIMARY KEY, meaning TEXT) WITHOUT ROWID", nullptr,
            nullptr, nullptr);
        // One transaction around all the inserts; without it each would be committed to disk on
        // its own.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        // Headwords that become equal once lowercased collide on the primary key, and the first
        // one in the list is kept.
        sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO words VALUES(?, ?)", -1, &insert, nullptr);
        QFile list(QStringLiteral(WORDLIST_PATH));
        list.open(QIODevice::ReadOnly);
        for (const QByteArray &line : list.readAll().split('\n')) {
            // The first tab parts headword from meaning: "cat\tan animal" has its tab at 3, giving
            // "cat" and "an animal". Lines without a tab, such as the empty one after a final
            // newline, are skipped along with those starting with '#'.
            const qsizetype tab = line.indexOf('\t');
            if (line.startsWith('#') || tab < 0)
                continue;
            // Lowercased as Unicode text, not as bytes, and in the same way as in lookup(), or the
            // keys would not match.
            const QByteArray key = QString::fromUtf8(line.left(tab)).toLower().toUtf8();
            const QByteArray meaning = line.mid(tab + 1);
            sqlite3_bind_text(insert, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, meaning.constData(), int(meaning.size()), SQLITE_TRANSIENT);
            sqlite3_step(insert);
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "SELECT meaning FROM words WHERE headword = ?", -1, &select, nullptr);
    }
    ~SqliteDictionary()
    {
        // Statements go before the connection, since sqlite3_close refuses to close while one is
        // outstanding. The temporary folder, a member, is removed after this body has run.
        sqlite3_finalize(select);
        sqlite3_close(db);
    }

    // Returns a null string when the headword is absent. The primary key allows at most one row,
    // so a single step is enough.
    QString lookup(const QString &word)
    {
        const QByteArray key = word.toLower().toUtf8();
        // SQLITE_STATIC spares a copy: the key lives until after the reset, and the next call
        // binds its own key before it steps.
        sqlite3_bind_text(select, 1, key.constData(), int(key.size()), SQLITE_STATIC);
        QString meaning;
        if (sqlite3_step(select) == SQLITE_ROW)
            meaning = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(select, 0)),
                sqlite3_column_bytes(select, 0));
        // Comes after the text has been copied into `meaning`, because a reset invalidates the
        // column's pointer.
        sqlite3_reset(select);
        return meaning;
    }

private:
    QTemporaryDir folder;
    sqlite3 *db = nullptr;
    sqlite3_stmt *select = nullptr;
};

void sqliteLookup(benchmark::State &state)
{
    // Built before the timed loop, so loading the word list does not count.
    SqliteDictionary sqlite;
    const auto list = probes();
    size_t i = 0;
    for (auto _ : state) {
        auto meaning = sqlite.lookup(list[i].word);
        benchmark::DoNotOptimize(meaning);
        i = (i + 1) % list.size();
    }
}

// These names are the keys main() looks up in the reporter's map; a name changed in one place only
// would suppress the ratios.
BENCHMARK(lookupWord)->Name("LookupWord");
BENCHMARK(systemCallFloor)->Name("SystemCallFloor");
BENCHMARK(sqliteLookup)->Name("SqliteLookup");

// Keeps each benchmark's time per lookup so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // The base class prints the usual table; only then are the times picked out.
        ConsoleReporter::ReportRuns(runs);
        // Aggregates such as mean or median are passed over, and a later run of the same name
        // replaces the earlier one.
        for (const auto &run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = { run.GetAdjustedRealTime(), run.GetAdjustedCPUTime() };
    }
    std::map<std::string, std::pair<double, double>> times; // real, CPU
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto &t = reporter.times;
    // A filter on the command line can leave a benchmark out, and at() would throw for a missing
    // name.
    if (t.count("LookupWord") && t.count("SystemCallFloor") && t.count("SqliteLookup")) {
        // CPU time is the steadier measure on a shared machine; real time is given beside it.
        const auto ratio = [&](const char *a, const char *b) {
            // `second` is CPU time and `first` is real time, so the pair comes back with CPU in
            // front. 600 ns against 400 ns gives 1.50, just at the limit.
            return std::pair(t.at(a).second / t.at(b).second, t.at(a).first / t.at(b).first);
        };
        const auto [floorCpu, floorReal] = ratio("LookupWord", "SystemCallFloor");
        const auto [sqliteCpu, sqliteReal] = ratio("LookupWord", "SqliteLookup");
        std::printf(
            "LookupWord / system-call floor: %.2f CPU, %.2f real (limit 1.50)\n", floorCpu, floorReal);
        std::printf("LookupWord / SQLite indexed lookup: %.2f CPU, %.2f real\n", sqliteCpu, sqliteReal);
    }
    return 0;
}
