// Run with QT_QPA_PLATFORM=offscreen on a release build. Target: the text of a 300-page PDF
// takes at most 1.5 times as long as `pdftotext` (poppler-utils) on the same file, timed in the
// same run (counter `ratio`). The 2 MB EPUB is timed for reference.
#include "Packages.h"
#include "PdfWriter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <documents/DocumentText.h>

namespace {

// Sentences of everyday words in a fixed pseudo-random order, so that text compresses as prose.
class Prose
{
public:
    QString sentence()
    {
        // Static, so the text is split into words only once.
        static const QStringList words = QStringLiteral(
            "the reader speaks every word of a text aloud and marks it while it is spoken so that "
            "people can follow along with their eyes books letters pages chapters news reports "
            "stories notes we keep documents in many forms PDF EPUB HTML Word OpenDocument")
                                             .split(u' ');
        QString sentence;
        // bounded(10) yields 0 to 9, so a sentence has 8 to 17 words and is never empty when its
        // first letter is capitalised below.
        const int length = 8 + int(m_random.bounded(10));
        for (int i = 0; i < length; ++i)
            sentence += words[m_random.bounded(int(words.size()))] + (i + 1 < length ? u" " : u".");
        sentence[0] = sentence[0].toUpper();
        return sentence;
    }

private:
    // The fixed seed gives the same text on every run, which keeps results comparable.
    QRandomGenerator m_random { 17 };
};

double seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_Pdf300PagesAgainstPdftotext(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("book.pdf"));
    Prose prose;
    QList<fixtures::PdfPage> pages(300);
    for (int p = 0; p < pages.size(); ++p) {
        // The same header on every page and a page number at the foot, as in a real book.
        pages[p].lines.append({ QPointF(72, 40), QStringLiteral("Speakdesk reading test") });
        // The 48 lines run from y = 80 to 80 + 14 * 47 = 738, between the header at 40 and the
        // page number at 810.
        for (int line = 0; line < 48; ++line)
            pages[p].lines.append({ QPointF(72, 80 + 14 * line), prose.sentence() });
        pages[p].lines.append({ QPointF(290, 810), QString::number(p + 1) });
    }
    if (!fixtures::writePdf(pdf, pages))
        return state.SkipWithError("cannot write the PDF document");

    double ours = 0;
    double theirs = 0;
    qsizetype characters = 0;
    // Both tools run in each iteration, so a change in the machine's load tends to touch both
    // sides of the ratio.
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QString error;
        const std::optional<QString> text = platform::extractDocumentText(pdf, error);
        ours += seconds(timer);
        if (!text)
            return state.SkipWithError(error.toStdString().c_str());
        characters = text->size();

        // start() sets the timer back to zero, so our own time is not counted again.
        timer.start();
        // execute() waits for the process to end, so its start-up is part of the time. A program
        // that cannot be started or crashes gives a negative code and is caught here too.
        if (QProcess::execute(
                QStringLiteral("pdftotext"), { pdf, folder.filePath(QStringLiteral("book.txt")) })
            != 0)
            return state.SkipWithError("pdftotext failed (poppler-utils)");
        theirs += seconds(timer);
    }
    state.counters["ours_s"] = ours / double(state.iterations());
    state.counters["pdftotext_s"] = theirs / double(state.iterations());
    // The ratio of the sums equals that of the averages: 3 s against 2 s gives 1.5, the most the
    // target allows.
    state.counters["ratio"] = ours / theirs;
    state.counters["characters"] = double(characters);
}
// The time in the table covers both tools together; the counters hold the separate figures.
BENCHMARK(BM_Pdf300PagesAgainstPdftotext)->Iterations(3)->Unit(benchmark::kSecond);

void BM_Epub2MB(benchmark::State &state)
{
    QTemporaryDir folder;
    Prose prose;
    QList<QByteArray> chapters;
    QByteArray book;
    // Measures the finished archive, not the text put into it. `book` changes only when it is
    // zipped again, so the loop ends on a multiple of 20 chapters and may overshoot 2 MiB.
    while (book.size() < 2 * 1024 * 1024) {
        QByteArray chapter = "<h1>Chapter " + QByteArray::number(chapters.size() + 1) + "</h1>";
        for (int paragraph = 0; paragraph < 40; ++paragraph)
            chapter += "<p>" + (prose.sentence() + u' ' + prose.sentence() + u' ' + prose.sentence()).toUtf8()
                + "</p>";
        chapters.append(chapter);
        // Each zipping packs all the chapters so far, so doing it after every chapter would repeat
        // far more work.
        if (chapters.size() % 20 == 0)
            book = fixtures::zipArchive(fixtures::epubMembers(chapters));
    }
    const QString epub = folder.filePath(QStringLiteral("book.epub"));
    if (!fixtures::writeFile(epub, book))
        return state.SkipWithError("cannot write the EPUB book");

    qsizetype characters = 0;
    for (auto _ : state) {
        QString error;
        const std::optional<QString> text = platform::extractDocumentText(epub, error);
        if (!text)
            return state.SkipWithError(error.toStdString().c_str());
        characters = text->size();
    }
    // Reports the size actually reached, which is at least 2.
    state.counters["file_MB"] = double(book.size()) / (1024 * 1024);
    state.counters["characters"] = double(characters);
}
BENCHMARK(BM_Epub2MB)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Made first so that Qt takes its own options out of argv before the benchmark library reads
    // the rest, and kept alive until the benchmarks are done.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
