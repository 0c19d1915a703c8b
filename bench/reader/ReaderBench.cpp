// Run with QT_QPA_PLATFORM=offscreen on a release build. Targets: a spoken word's highlight with
// the repaint that shows it within 1 ms, at any text size up to 64 MB, with or without line
// breaks (against Qt's own plain text box on 1 MB, the reader's box before); a log line appended
// in the same time at any log size, also across trims.
#include "BenchApplication.h"
#include "BenchTexts.h"
#include "EventLog.h"
#include "Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <benchmark/benchmark.h>
#include <textbox/TextBox.h>

namespace {

using bench::OneMegabyte;
using bench::Shape;

// Each word event selects a word step characters on: 6 is the next word, as speech goes; 582
// lands each word far from the last, so the box scrolls to it every time. The window is painted
// as it would be before the next event.
template <typename Select>
void highlightWords(benchmark::State &state, QWidget &shown, qsizetype size, qsizetype step, Select select)
{
    shown.show();
    QCoreApplication::processEvents();
    long position = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        select(position, 5);
        QCoreApplication::processEvents();
        position = long((position + step) % size);
    }
    state.counters["per_word_ms"] = double(clock.nsecsElapsed()) / 1e6 / double(state.iterations());
}

void BM_HighlightWord(benchmark::State &state)
{
    reader::Main window;
    const qsizetype size = state.range(0) * OneMegabyte;
    auto *text = window.findChild<textbox::TextBox *>(QStringLiteral("Maintxt"));
    text->setPlainText(bench::shapedText(size, Shape(state.range(1))));
    highlightWords(state, window, size, state.range(2),
        [&window](long start, long length) { window.Highlight(start, length); });
}
BENCHMARK(BM_HighlightWord)
    ->ArgsProduct({ { 1, 10, 64 }, { int(Shape::Paragraphs), int(Shape::OneParagraph), int(Shape::NoSpaces) },
        { 6, 582 } })
    ->ArgNames({ "MB", "shape", "step" })
    ->Unit(benchmark::kMicrosecond);

// The peer: Qt's plain text box of the same size, selecting as the reader's Highlight once did.
void BM_HighlightWordQtTextBox(benchmark::State &state)
{
    QPlainTextEdit box;
    box.resize(473, 337);
    box.setPlainText(bench::shapedText(OneMegabyte, Shape(state.range(0))));
    highlightWords(state, box, OneMegabyte, state.range(1), [&box](long start, long length) {
        QTextCursor selection(box.document());
        selection.setPosition(int(start));
        selection.setPosition(int(start + length), QTextCursor::KeepAnchor);
        box.setTextCursor(selection);
    });
}
BENCHMARK(BM_HighlightWordQtTextBox)
    ->ArgsProduct({ { int(Shape::Paragraphs), int(Shape::OneParagraph) }, { 6, 582 } })
    ->ArgNames({ "shape", "step" })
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
    BenchApplication app(argc, argv);
    // Creating the window registers component libraries, and a window remembers its settings;
    // keep both out of the user's own.
    const QTemporaryDir registryFolder;
    qputenv("SPEAKDESK_COMPONENT_REGISTRY",
        registryFolder.filePath(QStringLiteral("components.json")).toLocal8Bit());
    qputenv("SPEAKDESK_READER_SETTINGS", registryFolder.filePath(QStringLiteral("Read.ini")).toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
