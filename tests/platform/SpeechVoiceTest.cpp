/*
 * Checks which voices are listed and how a voice behaves when its surroundings are changed or
 * missing. Tests that need other environment variables run themselves again in a child process:
 * the parent branch starts the child, checks its result and returns, and the code below that
 * branch runs only in the child. The last test changes a variable in its own process instead and
 * puts the value back.
 */
#include "ChildReports.h"
#include "SpeechRecorder.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

TEST(SpeechVoice, ListsTheAutomaticReadingsFirstThenTheEngineVoices)
{
    SpVoice voice;
    const SpObjectTokens voices = voice.GetVoices();
    // ASSERT, because the entries read next would not exist in an empty list.
    ASSERT_GT(voices.Count(), 10);
    EXPECT_EQ(voices.Item(0).Id(), "auto/gmw/en-US");
    EXPECT_EQ(voices.Item(0).GetDescription(), "Automatic (Chinese, English (America))");
    EXPECT_EQ(voices.Item(0).GetAttribute("Language"), "cmn-latn-pinyin;en-us");
    EXPECT_EQ(voice.Voice(), voices.Item(0));
    QStringList automatic;
    // Each entry joins id, description and language, so one contains() check proves that the three
    // belong to the same voice.
    QStringList engine;
    for (long i = 0; i < voices.Count(); ++i) {
        const SpObjectToken token = voices.Item(i);
        if (token.Id().startsWith("auto/"))
            automatic.append(token.Id());
        else
            engine.append(token.Id() + u'=' + token.GetDescription() + u'=' + token.GetAttribute("Language"));
    }
    // One automatic reading for each English voice, all before the engine's voices.
    ASSERT_GE(automatic.size(), 2);
    EXPECT_EQ(automatic.at(0), "auto/gmw/en-US");
    EXPECT_EQ(automatic.at(1), "auto/gmw/en");
    // With two automatic readings, for example, they take indexes 0 and 1, and index 2 must be an
    // engine voice.
    EXPECT_EQ(voices.Item(automatic.size()).Id().startsWith("auto/"), false);
    EXPECT_TRUE(engine.contains("gmw/en-US=English (America)=en-us"));
    EXPECT_TRUE(engine.contains("sit/cmn=Chinese (Mandarin, latin as English)=cmn"));
    // Valid indexes run from 0 to Count() - 1; the first one past either end must throw.
    EXPECT_THROW(voices.Item(voices.Count()), SpError);
    EXPECT_THROW(voices.Item(-1), SpError);
}

TEST(SpeechVoice, DefaultVoiceIsASetting)
{
    if (!isChildRun()) {
        EXPECT_TRUE(runThisTestInChild({ "SPEAKDESK_DEFAULT_VOICE=en-us" }));
        return;
    }
    SpVoice voice;
    // With the setting, the plain English voice takes the first place, which the automatic reading
    // holds otherwise.
    EXPECT_EQ(voice.GetVoices().Item(0).Id(), "gmw/en-US");
}

TEST(SpeechVoice, WithoutAnAudioServerSpeechStillRaisesItsEvents)
{
    if (!isChildRun()) {
        // The address leads to no server, so the output list has to be empty while speech still
        // runs.
        EXPECT_TRUE(runThisTestInChild({ "PULSE_SERVER=unix:/nonexistent/pulse/native" }));
        return;
    }
    SpVoice voice;
    EXPECT_EQ(voice.GetAudioOutputs().Count(), 0);
    voice.setVoice(SpObjectToken("gmw/en-US", {}));
    SpeechRecorder recorder(voice);
    const QString text = "Still here.";
    // Taken before Speak, so the difference to the arrival of EndStream covers the whole speech.
    const auto started = std::chrono::steady_clock::now();
    const long stream = voice.Speak(text, SVSFlagsAsync);
    ASSERT_TRUE(recorder.waitForEnd(stream));
    EXPECT_EQ(recorder.words(text), QStringList({ "Still", "here" }));
    // The speech took about as long as hearing it would have.
    EXPECT_GT(recorder.ofKind("EndStream").constLast().at - started, std::chrono::milliseconds(500));
}

TEST(SpeechVoice, WithoutEngineDataTheVoiceCannotBeCreated)
{
    if (!isChildRun()) {
        // Lives until the child has finished, so the engine is pointed at a folder that exists but
        // holds no data.
        QTemporaryDir empty;
        EXPECT_TRUE(runThisTestInChild({ "ESPEAK_DATA_PATH=" + empty.path() }));
        return;
    }
    // A start begun beforehand fails quietly; the voice reports it.
    SpVoice::prepare();
    // Caught by hand rather than with EXPECT_THROW, so that the error number and the folder named
    // in the description can be checked.
    try {
        SpVoice voice;
        FAIL() << "a voice without engine data";
    } catch (const SpError &e) {
        EXPECT_EQ(e.number(), SpErrorCode::EngineUnavailable);
        EXPECT_TRUE(e.description().contains(qEnvironmentVariable("ESPEAK_DATA_PATH")));
    }
}

TEST(SpObjectTokenCategory, ReadsTheSamplesFolderWhenOneIsConfigured)
{
    // The environment is shared by the whole process, so the value is kept for the tests that
    // follow.
    const QByteArray saved = qgetenv("SPEAKDESK_SPEECH_SDK_PATH");
    SpObjectTokenCategory category;
    // No key can be read until SetId has accepted a path, and the refused path before the valid
    // one must throw.
    EXPECT_THROW(category.GetDataKey(0), SpError);
    EXPECT_THROW(category.SetId("HKEY_LOCAL_MACHINE\\SOFTWARE\\Other", false), SpError);
    category.SetId("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech", false);

    qunsetenv("SPEAKDESK_SPEECH_SDK_PATH");
    // The same category fails while the variable is unset and succeeds once it is set, so the
    // value is looked up on request and not stored by SetId. It comes back as given, with its
    // trailing slash.
    EXPECT_THROW(category.GetDataKey(0).GetStringValue("SDKPath"), SpError);
    qputenv("SPEAKDESK_SPEECH_SDK_PATH", "/opt/speech/");
    EXPECT_EQ(category.GetDataKey(0).GetStringValue("SDKPath"), "/opt/speech/");
    EXPECT_THROW(category.GetDataKey(0).GetStringValue("Other"), SpError);
    qputenv("SPEAKDESK_SPEECH_SDK_PATH", saved);
}
