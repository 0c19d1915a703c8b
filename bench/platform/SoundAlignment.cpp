#include "SoundAlignment.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The sound is compared by its loudness in 5 ms steps: the server's resampling on the way to the
// monitor and back shifts the waveform by a fraction of a sample, which the loudness ignores.
constexpr qint64 Hop = 110; // samples at 22050 Hz
constexpr qint64 Span = 4 * Hop;
constexpr double FloorDb = 20; // silence
constexpr double SoundDb = 50; // about -40 dBFS
// How far the recording may run behind the reference (inserted silence) or ahead (lost sound).
constexpr qint64 MostBehind = 3000; // hops (15 s)
constexpr qint64 MostAhead = 200;
// Per hop: a stretch of the voice that sounds a little different through the server's resampling
// is a match, not a loss.
constexpr double LossPenalty = 30;

// In dB, over 20 ms from each step: shorter windows follow the voice's pitch, and a recording a
// fraction of a step off would not look like the reference.
std::vector<double> loudness(const std::vector<qint16> &samples, qint64 from)
{
    std::vector<double> result;
    for (qint64 at = std::max<qint64>(from, 0); at + Hop <= qint64(samples.size()); at += Hop) {
        const qint64 end = std::min(at + Span, qint64(samples.size()));
        double sum = 0;
        for (qint64 i = at; i < end; ++i)
            sum += double(samples[size_t(i)]) * samples[size_t(i)];
        result.push_back(20 * std::log10(std::max(std::sqrt(sum / double(end - at)), 10.0)));
    }
    return result;
}

enum Step : quint8 { Match, Inserted, Lost };
} // namespace

// A dynamic-programming alignment of the two loudness curves, where the recording may hold
// silence the reference lacks (the output ran dry) and may lack hops of the reference (lost).
SoundAlignment::SoundAlignment(
    const std::vector<qint16> &reference, const std::vector<qint16> &recording, qint64 searchFrom)
{
    const std::vector<double> ref = loudness(reference, 0);
    const std::vector<double> rec = loudness(recording, searchFrom);
    const auto n = qint64(ref.size());
    const auto m = qint64(rec.size());
    if (n == 0 || m == 0)
        return;
    // Cells (i, d): i hops of the reference heard by the first j = i + d hops of the recording.
    const qint64 band = MostAhead + MostBehind + 1;
    const auto dOf = [](qint64 k) { return k - MostAhead; };
    constexpr double Infinite = std::numeric_limits<double>::infinity();
    std::vector<double> previous(size_t(band), Infinite);
    std::vector<double> current(size_t(band), Infinite);
    std::vector<quint8> steps(size_t(n + 1) * size_t(band), Match);
    const auto insertCost = [&](qint64 j) { return 1 + std::max(0.0, rec[size_t(j)] - FloorDb); };
    const auto lossCost = [&](qint64 i) { return 1 + LossPenalty + std::max(0.0, ref[size_t(i)] - FloorDb); };

    // The speech may start anywhere in the recording: leading silence costs next to nothing.
    for (qint64 k = 0; k < band; ++k) {
        const qint64 d = dOf(k);
        if (d >= 0 && d <= m)
            previous[size_t(k)] = 0.01 * double(d);
        steps[size_t(k)] = Inserted;
    }
    for (qint64 i = 1; i <= n; ++i) {
        for (qint64 k = 0; k < band; ++k) {
            const qint64 j = i + dOf(k);
            double best = Infinite;
            Step step = Match;
            if (j >= 1 && j <= m) {
                best = previous[size_t(k)] + std::abs(ref[size_t(i - 1)] - rec[size_t(j - 1)]);
                if (k > 0 && current[size_t(k - 1)] + insertCost(j - 1) < best) {
                    best = current[size_t(k - 1)] + insertCost(j - 1);
                    step = Inserted;
                }
            }
            if (j >= 0 && j <= m && k + 1 < band && previous[size_t(k + 1)] + lossCost(i - 1) < best) {
                best = previous[size_t(k + 1)] + lossCost(i - 1);
                step = Lost;
            }
            current[size_t(k)] = best;
            steps[size_t(i) * size_t(band) + size_t(k)] = step;
        }
        std::swap(previous, current);
    }
    const auto end = std::min_element(previous.begin(), previous.end());
    if (*end == Infinite)
        return;

    // Back from the end: which recording hop heard each reference hop.
    std::vector<qint64> heard(size_t(n), -1);
    qint64 i = n;
    qint64 k = end - previous.begin();
    qint64 lastMatch = -1;
    qint64 inserted = 0;
    while (i > 0) {
        const qint64 j = i + dOf(k);
        switch (steps[size_t(i) * size_t(band) + size_t(k)]) {
        case Match:
            heard[size_t(i - 1)] = j - 1;
            m_inserted += inserted; // silence between two heard hops
            inserted = 0;
            lastMatch = std::max(lastMatch, j);
            --i;
            break;
        case Inserted:
            if (lastMatch >= 0)
                inserted += Hop;
            --k;
            break;
        case Lost:
            --i;
            ++k;
            break;
        }
    }
    // Sound lost, or heard where the recording holds silence, is missing. Lost hops take the
    // place of the hop heard before them.
    const auto silent = [&](qint64 j) {
        for (qint64 x = std::max<qint64>(j - 1, 0); x <= std::min(j + 1, m - 1); ++x) {
            if (rec[size_t(x)] > SoundDb - 20)
                return false;
        }
        return true;
    };
    qint64 last = heard.front() >= 0 ? heard.front() : 0;
    for (qint64 h = 0; h < n; ++h) {
        if (ref[size_t(h)] > SoundDb && (heard[size_t(h)] < 0 || silent(heard[size_t(h)])))
            m_missing += Hop;
        last = heard[size_t(h)] >= 0 ? heard[size_t(h)] : last;
        m_blocks.push_back({ h * Hop, (last - h) * Hop + std::max<qint64>(searchFrom, 0) });
    }
}

qint64 SoundAlignment::recordingIndexOf(qint64 referenceIndex) const
{
    // The last step starting at or before the sample.
    auto block = std::upper_bound(m_blocks.begin(), m_blocks.end(), referenceIndex,
        [](qint64 index, const Block &b) { return index < b.reference; });
    if (block != m_blocks.begin())
        --block;
    return referenceIndex + block->offset;
}
