// wvdc: compiles a UTF-8 word list into a dictionary file, and looks words up in one.
#include "DictionaryWriter.h"
#include "LookupWord.h"
#include "WordList.h"

#include <QCoreApplication>
#include <QFile>
#include <RegularFile.h>
#include <WriteAll.h>
#include <cstdio>

namespace {

// Goes to stderr, which keeps stdout for lookup results. The status is the one lookup() gives for
// a missing file.
int usage()
{
    std::fputs("usage: wvdc compile WORDLIST.tsv OUTPUT.dat\n"
               "       wvdc lookup FILE WORD...\n"
               "compile: WORDLIST is UTF-8, one \"headword<TAB>meaning\" a line.\n"
               "lookup: prints the meaning (\"word<TAB>meaning\" for several words);\n"
               "        exit status 1 when a word is not found, 2 when there is no FILE.\n",
        stderr);
    return 2;
}

// Lines that could not be stored do not fail the run: they are reported and counted, and the
// status is still 0. Status 1 means that the input could not be opened or the output could not be
// written.
int compile(const QString &inputPath, const QString &outputPath)
{
    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(
            stderr, "wvdc: cannot read %s: %s\n", qPrintable(inputPath), qPrintable(input.errorString()));
        return 1;
    }
    dictionary::DictionaryWriter writer;
    // The whole list is compiled in memory before the output path is touched. Reports come out
    // meanwhile, in the order of the lines, as path:line: message.
    const int notStored
        = dictionary::compileWordList(input.readAll(), writer, [&](int line, const QString &message) {
              std::fprintf(stderr, "%s:%d: %s\n", qPrintable(inputPath), line, message.toUtf8().constData());
          });

    // The new file replaces the target by a rename, which must not put a file where a device was.
    if (const QString problem = platform::notRegularFile(outputPath); !problem.isEmpty()) {
        std::fprintf(stderr, "wvdc: cannot write %s: %s\n", qPrintable(outputPath), qPrintable(problem));
        return 1;
    }
    // An empty string means success; otherwise it holds the reason.
    if (const QString failure = platform::saveFileContents(outputPath, writer.fileContents());
        !failure.isEmpty()) {
        std::fprintf(stderr, "wvdc: cannot write %s: %s\n", qPrintable(outputPath), qPrintable(failure));
        return 1;
    }
    std::fprintf(stderr, "wvdc: %d records written to %s, %d lines not stored\n", writer.recordCount(),
        qPrintable(outputPath), notStored);
    return 0;
}

// Meanings go to stdout and misses to stderr, so a script can read the first alone. A miss does
// not end the loop: of three words with one unknown, two are printed and the status is 1.
int lookup(const QString &path, const QStringList &words)
{
    if (!QFile::exists(path)) {
        std::fprintf(stderr, "wvdc: no file %s\n", qPrintable(path));
        return 2;
    }
    if (const QString problem = platform::notRegularFile(path); !problem.isEmpty()) {
        std::fprintf(stderr, "wvdc: no file %s: %s\n", qPrintable(path), qPrintable(problem));
        return 2;
    }
    int missing = 0;
    for (const QString &word : words) {
        const auto result = dictionary::LookupWord(path, word);
        if (!result.found) {
            std::fprintf(stderr, "wvdc: '%s' not found\n", word.toUtf8().constData());
            ++missing;
        } else if (words.size() == 1) {
            // The form depends on how many words were asked for, not on how many were found: with
            // two words, one of them missing, the other still comes with its word in front.
            std::printf("%s\n", result.meaning.toUtf8().constData());
        } else {
            std::printf("%s\t%s\n", word.toUtf8().constData(), result.meaning.toUtf8().constData());
        }
    }
    return missing == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // args[0] is the program itself, so compile with its two paths makes exactly four, and lookup
    // with a file and one word makes at least four.
    if (args.size() == 4 && args[1] == u"compile")
        return compile(args[2], args[3]);
    if (args.size() >= 4 && args[1] == u"lookup")
        return lookup(args[2], args.mid(3));
    return usage();
}
