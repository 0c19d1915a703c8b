// Run with QT_QPA_PLATFORM=offscreen on a release build with an audio server
// (scripts/start-audio). Target: with the translation panel open and following the speech, the
// delay from a word event to the end of the paint that shows its highlight grows by less than 1 ms
// at the 99th percentile, against the same window with the panel closed, measured in turns in
// the same run.
#include "AudioServer.h"
#include "BenchApplication.h"
#include "BenchTexts.h"
#include "LoopGaps.h"
#include "SpVoice.h"
#include "SpeakingReader.h"

#include <QLineEdit>
#include <QSlider>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>
#include <textbox/TextBox.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

// From the delivery of the event batch holding a word event to the end of the text box's next
// paint, which shows the word's highlight.
class HighlightDelays
{
public:
    HighlightDelays(const SpeakingReader &reader)
    {
        const QObject *voice = reader.window.Voice();
        const QObject *view = reader.text()->viewport();
        BenchApplication::watch([this, voice, view](
                                    QObject *receiver, QEvent::Type type, BenchApplication::Stage stage) {
            if (stage == BenchApplication::Stage::Before && receiver == voice && type == QEvent::MetaCall)
                m_delivered = Clock::now();
            else if (stage == BenchApplication::Stage::After && receiver == view && type == QEvent::Paint
                && m_word) {
                m_delays.push_back(std::chrono::duration<double, std::milli>(Clock::now() - *m_word).count());
                m_word.reset();
            }
        });
        // Connected after the window's own handler, which has highlighted the word by then. A word
        // read as several (a number) repeats its range and needs no new paint.
        QObject::connect(reader.window.Voice(), &platform::SpVoice::Word, &m_context,
            [this](long, const QVariant &, long start, long length) {
                const bool moved = std::pair(start, length) != m_range;
                m_range = { start, length };
                if (moved && !m_word)
                    m_word = m_delivered;
            });
    }
    ~HighlightDelays() { BenchApplication::watch({}); }

    std::vector<double> take()
    {
        m_word.reset();
        m_range = {};
        return std::exchange(m_delays, {});
    }

private:
    QObject m_context;
    Clock::time_point m_delivered;
    std::optional<Clock::time_point> m_word;
    std::pair<long, long> m_range;
    std::vector<double> m_delays;
};

// Speaks 1 MB of English at full speed in turns of state.range(0) seconds, the panel open in every
// other turn.
void BM_ReadAlongHighlightDelay(benchmark::State &state)
{
    const TestSink sink;
    if (!sink.isLoaded())
        return state.SkipWithError("no audio server to load a sink on");
    SpeakingReader reader;
    if (!reader.load(sink))
        return state.SkipWithError("the window did not load");
    reader.text()->setPlainText(bench::englishText(bench::OneMegabyte));
    qobject_cast<QSlider *>(bench::control(reader.window, "RateSldr"))->setValue(10);
    int shown = 0;
    QObject::connect(qobject_cast<QLineEdit *>(bench::control(reader.window, "Text2")),
        &QLineEdit::textChanged, [&shown] { ++shown; });

    HighlightDelays delays(reader);
    std::vector<double> open;
    std::vector<double> closed;
    bool panelOpen = false;
    for (auto _ : state) {
        for (int turn = 0; turn < 6; ++turn) {
            if (panelOpen != (turn % 2 == 0)) {
                bench::click(reader.window, "trans");
                panelOpen = !panelOpen;
            }
            bench::click(reader.window, "SpeakBtn");
            delays.take();
            runUntil([] { return false; }, int(state.range(0)) * 1000);
            std::vector<double> &into = panelOpen ? open : closed;
            const std::vector<double> turnDelays = delays.take();
            into.insert(into.end(), turnDelays.begin(), turnDelays.end());
            bench::click(reader.window, "StopBtn");
        }
    }
    state.counters["open_median_ms"] = percentile(open, 0.5);
    state.counters["open_p99_ms"] = percentile(open, 0.99);
    state.counters["closed_median_ms"] = percentile(closed, 0.5);
    state.counters["closed_p99_ms"] = percentile(closed, 0.99);
    state.counters["added_p99_ms"] = percentile(open, 0.99) - percentile(closed, 0.99);
    state.counters["open_words"] = double(open.size());
    state.counters["closed_words"] = double(closed.size());
    state.counters["meanings_shown"] = shown;
}
BENCHMARK(BM_ReadAlongHighlightDelay)->Arg(20)->ArgName("turn_s")->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
