// Run with QT_QPA_PLATFORM=offscreen. Targets: a word highlight within 1 ms on a 1 MB text, and
// a log line appended in the same time at any log size, also across trims.
#include "EventLog.h"
#include "Main.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <textbox/TextBox.h>

namespace {

constexpr qsizetype OneMegabyte = 1024 * 1024;

// Paragraphs of about paragraphLength characters; 0 makes the whole text one paragraph.
QString wordsText(qsizetype size, qsizetype paragraphLength)
{
    const QString words = QStringLiteral("alpha beta gamma delta epsilon 中文 词语 ");
    QString text;
    text.reserve(size + words.size());
    qsizetype paragraphStart = 0;
    while (text.size() < size) {
        text += words;
        if (paragraphLength > 0 && text.size() - paragraphStart >= paragraphLength) {
            text += QLatin1Char('\n');
            paragraphStart = text.size();
        }
    }
    return text;
}

// A shown window with 1 MB of text; each word event selects a word a little further on, and
// with repaint the window is also painted as it would be before the next event.
void BM_HighlightWord(benchmark::State &state)
{
    reader::Main window;
    window.show();
    auto *text = window.findChild<textbox::TextBox *>(QStringLiteral("Maintxt"));
    text->setPlainText(wordsText(OneMegabyte, state.range(0)));
    QCoreApplication::processEvents();
    const bool repaint = state.range(1) != 0;
    long position = 0;
    for (auto _ : state) {
        window.Highlight(position, 5);
        if (repaint)
            QCoreApplication::processEvents();
        position = (position + 6 * 97) % OneMegabyte;
    }
}
BENCHMARK(BM_HighlightWord)
    ->ArgsProduct({ { 500, 0 }, { 0, 1 } })
    ->ArgNames({ "paragraph", "repaint" })
    ->Unit(benchmark::kMicrosecond);

const QString LogLine = QStringLiteral("  Event: Word, StreamNum=1, StreamPos=4410, Pos=6, Length=5");

// Appending at a given log size, a hundred lines each time so the size stays close to it.
void BM_AppendLogAtSize(benchmark::State &state)
{
    QPlainTextEdit box;
    box.show();
    reader::EventLog log(&box);
    while (log.length() < state.range(0))
        log.AppendLog(LogLine, {});
    for (auto _ : state)
        log.AppendLog(LogLine, {});
    state.counters["final_length"] = double(log.length());
}
BENCHMARK(BM_AppendLogAtSize)
    ->Arg(0)
    ->Arg(16000)
    ->Arg(32000)
    ->Arg(48000)
    ->Arg(63000)
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

// Many lines in a row: the log is trimmed every 170 lines or so; the time is the average including trims.
void BM_AppendLogAcrossTrims(benchmark::State &state)
{
    QPlainTextEdit box;
    box.show();
    reader::EventLog log(&box);
    for (auto _ : state)
        log.AppendLog(LogLine, {});
    state.counters["final_length"] = double(log.length());
}
BENCHMARK(BM_AppendLogAcrossTrims)->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Creating the window registers component libraries; keep them out of the user's registry.
    const QTemporaryDir registryFolder;
    qputenv("SPEAKDESK_COMPONENT_REGISTRY",
        registryFolder.filePath(QStringLiteral("components.json")).toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
