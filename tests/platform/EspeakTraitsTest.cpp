/*
 * Pins down how the speech engine reports word positions and marks, by synthesizing short texts
 * and checking the events that come back. Each test passes its text through one helper that
 * collects the engine's callbacks in arrival order, then filters them by kind.
 */
#include "Espeak.h"

#include <QDebug>
#include <gtest/gtest.h>

using namespace platform;

namespace {
struct Collect : espeak::Receiver
{
    QList<espeak::EngineEvent> events;
    qint64 samples = 0;
    bool audio(const qint16 *, int count) override
    {
        samples += count;
        return true;
    }
    void event(const espeak::EngineEvent &e) override { events.append(e); }
};

Collect run(const QByteArray &utf8, bool ssml)
{
    espeak::Request request;
    request.utf8 = utf8;
    request.voiceId = "gmw/en-US";
    request.ssml = ssml;
    Collect c;
    // The collector is returned right after this call, so the tests need every event delivered
    // before it returns.
    espeak::synthesize(request, c);
    return c;
}

QList<espeak::EngineEvent> ofKind(const Collect &c, espeak::EngineEvent::Kind kind)
{
    QList<espeak::EngineEvent> result;
    for (const auto &e : c.events) {
        if (e.kind == kind)
            result.append(e);
    }
    return result;
}
} // namespace

// The layer's position map and chunking rely on these; a new engine release may change them.
TEST(EspeakTraits, TextPositionsAreOneBasedCodePointsCountingTags)
{
    // U+1D4B3 is one code point but two UTF-16 units and four UTF-8 bytes.
    const auto plain = ofKind(run("\xF0\x9D\x92\xB3 and hi", false), espeak::EngineEvent::Word);
    // Stops here on an empty list, since constLast() below needs an element.
    ASSERT_FALSE(plain.isEmpty());
    // The symbol is 1, "and" starts at 3, "hi" at 7; UTF-16 units would give 8, bytes 10.
    EXPECT_EQ(plain.constLast().textPosition, 7);
    EXPECT_EQ(plain.constLast().length, 2);

    const auto tagged = ofKind(run("<speak>One two</speak>", true), espeak::EngineEvent::Word);
    ASSERT_EQ(tagged.size(), 2);
    // "<speak>" fills positions 1 to 7.
    EXPECT_EQ(tagged[0].textPosition, 8);
    EXPECT_EQ(tagged[1].textPosition, 12);
}

TEST(EspeakTraits, MarksRightAfterASentenceEndAreLostUnlessTheyStartTheText)
{
    EXPECT_TRUE(ofKind(run("Hi there.<mark name=\"x\"/> Again.", true), espeak::EngineEvent::Mark).isEmpty());
    EXPECT_EQ(ofKind(run("Hi <mark name=\"x\"/>there. Again.", true), espeak::EngineEvent::Mark).size(), 1);
    EXPECT_EQ(ofKind(run("<mark name=\"x\"/>Again.", true), espeak::EngineEvent::Mark).size(), 1);
}

TEST(EspeakTraits, EntitiesAreReportedAtTheirLastCharacter)
{
    const auto words = ofKind(run("a &lt; b &amp; c", true), espeak::EngineEvent::Word);
    ASSERT_EQ(words.size(), 4);
    // "&amp;" spans 10 to 14, so its semicolon is the reported place.
    EXPECT_EQ(words[2].textPosition, 14);
}
