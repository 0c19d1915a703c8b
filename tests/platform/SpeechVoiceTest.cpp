#include "SpeechRecorder.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

TEST(SpeechVoice, ListsMandarinFirstAndEnglish)
{
    SpVoice voice;
    const SpObjectTokens voices = voice.GetVoices();
    ASSERT_GT(voices.Count(), 10);
    EXPECT_EQ(voices.Item(0).Id(), "sit/cmn");
    EXPECT_EQ(voices.Item(0).GetDescription(), "Chinese (Mandarin, latin as English)");
    EXPECT_EQ(voice.Voice(), voices.Item(0));
    bool english = false;
    for (long i = 0; i < voices.Count(); ++i)
        english = english || voices.Item(i).GetDescription() == "English (America)";
    EXPECT_TRUE(english);
    EXPECT_THROW(voices.Item(voices.Count()), SpError);
    EXPECT_THROW(voices.Item(-1), SpError);
}

TEST(SpeechVoice, SpeaksAsyncWithWordEvents)
{
    SpVoice voice;
    SpeechRecorder recorder(voice);
    const QString text = "Hello brave new world.";
    for (long i = 0; i < voice.GetVoices().Count(); ++i) {
        if (voice.GetVoices().Item(i).Id() == "gmw/en-US")
            voice.setVoice(voice.GetVoices().Item(i));
    }
    const long stream = voice.Speak(text, SVSFlagsAsync);
    ASSERT_TRUE(recorder.waitForEnd(stream));
    EXPECT_EQ(recorder.words(text), QStringList({ "Hello", "brave", "new", "world" }));
    for (const auto &e : recorder.events)
        qDebug() << e.kind << e.stream << e.streamPosition << e.position << e.length << e.text;
}
