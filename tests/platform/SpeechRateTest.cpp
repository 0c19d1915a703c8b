/*
 * Measures how the rate setting changes the length of speech. One text is spoken into a separate
 * wave file at each rate, and the frame counts are compared with each other and with the count at
 * rate 0, for an English and a Chinese voice.
 */
#include "SpVoice.h"
#include "WaveFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

using namespace platform;

namespace {

// The length of a text spoken into a wave file at each rate, in samples.
std::vector<qint64> lengthsPerRate(const QString &voiceId, const QString &text)
{
    QTemporaryDir dir;
    SpVoice voice;
    const SpObjectTokens voices = voice.GetVoices();
    // If no voice has this id, the loop sets nothing and the default voice is measured.
    for (long i = 0; i < voices.Count(); ++i) {
        if (voices.Item(i).Id() == voiceId)
            voice.setVoice(voices.Item(i));
    }
    std::vector<qint64> lengths;
    // Rates are visited in ascending order, so the result for a rate sits at index rate + 10: -10
    // at 0, 0 at 10 and +10 at 20. The test relies on this.
    for (long rate = -10; rate <= 10; ++rate) {
        const QString path = dir.filePath(QStringLiteral("rate%1.wav").arg(rate));
        auto file = std::make_shared<SpFileStream>();
        file->Open(path, SSFMCreateForWrite);
        voice.setAudioOutputStream(file);
        voice.setRate(rate);
        voice.Speak(text, SVSFIsNotXML);
        voice.WaitUntilDone(-1);
        // Closed before it is read back, so that the frame count is taken from a finished file.
        file->Close();
        lengths.push_back(WaveFile::read(path).frames);
    }
    return lengths;
}

} // namespace

// Every step of the rate slider sounds different, slower to the left; -10 and +10 lie about three
// times from 0. Prints the lengths relative to rate 0.
TEST(SpeechRate, EveryStepIsDistinctAndTheEndsAreThreeTimesApart)
{
    const std::pair<const char *, const char *> cases[] = {
        { "gmw/en-US", "The quick brown fox jumps over the lazy dog. A journey begins with one step." },
        { "sit/cmn", "请在此输入你要阅读的文本，这是一个测量朗读速度的句子。" },
    };
    for (const auto &[voiceId, text] : cases) {
        SCOPED_TRACE(voiceId);
        const std::vector<qint64> lengths = lengthsPerRate(QLatin1String(voiceId), QString::fromUtf8(text));
        const double normal = double(lengths[10]);
        std::cout << voiceId << " length / length at 0, rates -10..10:";
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            std::cout << ' ' << double(lengths[i]) / normal;
            if (i > 0) {
                // Strictly less, so two neighbouring rates of equal length fail as well. Index 1
                // compares rate -9 with -10.
                EXPECT_LT(lengths[i], lengths[i - 1]) << "rate " << long(i) - 10;
            }
        }
        std::cout << '\n';
        // The slow end is divided by normal and the fast end the other way round, so both ratios
        // should be near 3 and may lie between 2.6 and 3.4.
        EXPECT_NEAR(double(lengths.front()) / normal, 3.0, 0.4) << "-10 about three times slower";
        EXPECT_NEAR(normal / double(lengths.back()), 3.0, 0.4) << "+10 about three times faster";
    }
}
