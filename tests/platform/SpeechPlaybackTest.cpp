#include "AudioServer.h"
#include "SpeechRecorder.h"
#include "WaveFile.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace platform;

namespace {
const QString LongText = QStringLiteral("One two three four five six seven eight nine ten.");

void useEnglish(SpVoice &voice)
{
    voice.setVoice(SpObjectToken("gmw/en-US", {}));
}

QStringList kinds(const QList<RecordedEvent> &events, long stream)
{
    QStringList result;
    for (const RecordedEvent &e : events) {
        if (e.stream == stream
            && (e.kind == "StartStream" || e.kind == "VoiceChange" || e.kind == "EndStream"))
            result.append(e.kind);
    }
    return result;
}
} // namespace

TEST(SpeechPlayback, ListsTheServersOutputs)
{
    TestSink sink;
    ASSERT_TRUE(sink.isLoaded());
    SpVoice voice;
    const SpObjectToken output = outputNamed(voice, sink.name());
    EXPECT_EQ(output.GetDescription(), sink.description());
    voice.setAudioOutput(output);
    EXPECT_EQ(voice.AudioOutput(), output);
    EXPECT_THROW(voice.setAudioOutput(SpObjectToken("no-such-sink", "Nothing")), SpError);
}

TEST(SpeechPlayback, SynchronousSpeakReturnsAfterPlayingAndEventsFollow)
{
    SpVoice voice;
    useEnglish(voice);
    SpeechRecorder recorder(voice);
    EXPECT_EQ(voice.Speak("Hello there.", SVSFDefault), 1);
    // Nothing is raised inside Speak; the queued events come when the thread gets to them.
    EXPECT_TRUE(recorder.events.isEmpty());
    EXPECT_TRUE(voice.WaitUntilDone(0));
    QCoreApplication::processEvents();
    EXPECT_EQ(kinds(recorder.events, 1), QStringList({ "StartStream", "VoiceChange", "EndStream" }));
    EXPECT_EQ(recorder.words("Hello there."), QStringList({ "Hello", "there" }));
    EXPECT_EQ(recorder.ofKind("VoiceChange").value(0).text, "English (America)");
    EXPECT_FALSE(recorder.ofKind("AudioLevel").isEmpty());
    EXPECT_FALSE(recorder.ofKind("Viseme").isEmpty());
    // Word events are timed by the audio: later words lie later in the stream.
    const auto words = recorder.ofKind("Word");
    ASSERT_EQ(words.size(), 2);
    EXPECT_GT(words[1].streamPosition, words[0].streamPosition);
    EXPECT_EQ(words[1].streamPosition % 2, 0);
}

TEST(SpeechPlayback, QueuesStreamsAndPurgesOrStops)
{
    SpVoice voice;
    useEnglish(voice);
    SpeechRecorder recorder(voice);
    const long first = voice.Speak(LongText, SVSFlagsAsync);
    const long second = voice.Speak("Queued.", SVSFlagsAsync);
    EXPECT_EQ(second, first + 1);
    ASSERT_TRUE(recorder.waitFor("Word", 2));
    EXPECT_FALSE(voice.WaitUntilDone(10));

    const long third = voice.Speak("Instead.", SVSFlagsAsync | SVSFPurgeBeforeSpeak);
    ASSERT_TRUE(recorder.waitForEnd(third));
    EXPECT_TRUE(kinds(recorder.events, second).isEmpty());
    EXPECT_FALSE(kinds(recorder.events, first).contains("EndStream"));

    voice.Speak(LongText, SVSFlagsAsync);
    ASSERT_TRUE(recorder.waitFor("Word", recorder.ofKind("Word").size() + 1));
    EXPECT_EQ(voice.Speak(QString(), SVSFPurgeBeforeSpeak), 0);
    EXPECT_TRUE(voice.WaitUntilDone(0));
    // Events of purged speech are dropped even when they were already on their way.
    QSignalSpy words(&voice, &SpVoice::Word);
    QSignalSpy ends(&voice, &SpVoice::EndStream);
    EXPECT_FALSE(words.wait(300));
    EXPECT_EQ(ends.count(), 0);
}

TEST(SpeechPlayback, PauseHaltsEventsAndResumeContinues)
{
    SpVoice voice;
    useEnglish(voice);
    SpeechRecorder recorder(voice);
    voice.setRate(5);
    const long stream = voice.Speak(LongText, SVSFlagsAsync);
    ASSERT_TRUE(recorder.waitFor("Word", 2));
    voice.Pause();
    // What was handed over before Pause returned still arrives; after that nothing does until
    // Resume, however long the pause lasts.
    QCoreApplication::sendPostedEvents();
    const qsizetype words = recorder.ofKind("Word").size();
    QSignalSpy later(&voice, &SpVoice::Word);
    EXPECT_FALSE(later.wait(500));
    EXPECT_LT(words, 10);
    voice.Resume();
    ASSERT_TRUE(recorder.waitForEnd(stream));
    EXPECT_EQ(recorder.ofKind("Word").size(), 10);
}

namespace {
// An English voice speaking on a sink of the test's own, whose monitor is recorded.
struct HeardVoice
{
    TestSink sink;
    MonitorRecording recording { sink.monitor() };
    SpVoice voice;

    // Whether the sink is there and being recorded.
    bool start()
    {
        if (!sink.isLoaded() || !recording.waitUntilRecording())
            return false;
        useEnglish(voice);
        voice.setAudioOutput(outputNamed(voice, sink.name()));
        return true;
    }
};
} // namespace

TEST(SpeechPlayback, SoundReachesTheOutput)
{
    if (!MonitorRecording::isInstalled())
        GTEST_SKIP() << "parec is not installed";
    HeardVoice heard;
    ASSERT_TRUE(heard.start());
    heard.voice.Speak("Can you hear me now?", SVSFDefault);
    // The sentence lasts over a second; at least half of it must be heard on this sink.
    EXPECT_TRUE(heard.recording.waitForSound(0.5));
}

namespace {
const QString Pangrams
    = QStringLiteral("Pack my box with five dozen liquor jugs. The five boxing wizards jump quickly.");

// The sound of 16-bit mono samples at the recording's rate: seconds above silence and energy.
struct Sound
{
    double seconds = 0;
    double energy = 0;
};

Sound soundOf(const QByteArray &samples)
{
    const double rms = rmsOfS16(samples);
    return { soundSecondsOfS16(samples, MonitorRecording::SampleRate),
        rms * rms * double(samples.size() / 2) };
}

// What the output must sound: the text written to a wave file in the recording's format.
Sound wholeSound(const QString &text)
{
    QTemporaryDir dir;
    SpVoice voice;
    useEnglish(voice);
    auto file = std::make_shared<SpFileStream>();
    file->Format().setType(SAFT22kHz16BitMono);
    file->Open(dir.filePath("whole.wav"), SSFMCreateForWrite, false);
    voice.setAudioOutputStream(file);
    voice.Speak(text, SVSFDefault);
    file->Close();
    return soundOf(WaveFile::read(dir.filePath("whole.wav")).data);
}

enum class Before { Nothing, EndedSpeech, PurgedSpeech };

struct IdleCase
{
    const char *name;
    Before before; // what the voice did before it sat idle
    quint32 flags; // of the Speak after the idle time
};

void PrintTo(const IdleCase &c, std::ostream *out)
{
    *out << c.name;
}
} // namespace

class SpeechAfterIdle : public ::testing::TestWithParam<IdleCase>
{
};

// However long the device stream sat idle, and whatever ended the speech before, every sample of
// the next speech is heard: the sink's monitor holds as much sound as the same text in a file.
TEST_P(SpeechAfterIdle, EverySampleIsHeard)
{
    if (!MonitorRecording::isInstalled())
        GTEST_SKIP() << "parec is not installed";
    static const Sound whole = wholeSound(Pangrams);
    ASSERT_GT(whole.seconds, 2.0);

    const IdleCase &c = GetParam();
    HeardVoice heard;
    ASSERT_TRUE(heard.start());
    SpVoice &voice = heard.voice;
    MonitorRecording &recording = heard.recording;
    SpeechRecorder recorder(voice);
    if (c.before == Before::EndedSpeech) {
        ASSERT_TRUE(recorder.waitForEnd(voice.Speak("Ready.", SVSFlagsAsync)));
    }
    if (c.before == Before::PurgedSpeech) {
        voice.Speak(LongText, SVSFlagsAsync);
        ASSERT_TRUE(recorder.waitFor("Word", 2));
        voice.Speak(QString(), SVSFPurgeBeforeSpeak);
    }
    // The idle time is the case itself; the server's clock measures it.
    ASSERT_TRUE(recording.waitForLength(recording.length() + 1.5));
    const double from = recording.length();
    // Asynchronous, so that the recording is read while the voice speaks.
    ASSERT_TRUE(recorder.waitForEnd(voice.Speak(Pangrams, c.flags | SVSFlagsAsync)));
    // The last sound has been played; the monitor has it a moment later.
    ASSERT_TRUE(recording.waitForLength(recording.length() + 0.3));

    const Sound sound = soundOf(recording.samplesFrom(from));
    // Speech lost to the idle time would be a second or more, over a quarter of this text. The
    // energy is the finer measure (the recording's 10 ms blocks do not line up with the file's).
    // On a machine so busy that the stream runs dry between writes, the monitor's copy came out
    // up to 4 % (0.14 s) short, likely because the server rewinds over the gap it has already
    // mixed and the monitor keeps what it sent; the bounds leave room for that and no more.
    EXPECT_NEAR(sound.seconds, whole.seconds, 0.25) << "seconds of sound heard against the file's";
    EXPECT_NEAR(sound.energy / whole.energy, 1.0, 0.06) << "energy heard against the file's";
}

INSTANTIATE_TEST_SUITE_P(SpeechPlayback, SpeechAfterIdle,
    ::testing::Values(IdleCase { "new voice", Before::Nothing, SVSFDefault },
        IdleCase { "new voice, purge flag", Before::Nothing, SVSFPurgeBeforeSpeak },
        IdleCase { "after speech ended", Before::EndedSpeech, SVSFDefault },
        IdleCase { "after a purge", Before::PurgedSpeech, SVSFDefault },
        IdleCase { "after a purge, purge flag", Before::PurgedSpeech, SVSFPurgeBeforeSpeak }),
    [](const ::testing::TestParamInfo<IdleCase> &info) {
        QString name = QString::fromLatin1(info.param.name);
        name.remove(u' ').remove(u',');
        return name.toStdString();
    });

TEST(SpeechPlayback, DeviceTakesTheChosenFormat)
{
    SpVoice voice;
    useEnglish(voice);
    SpeechRecorder recorder(voice);
    QList<qint64> ends;
    for (const int type : { SAFT8kHz8BitMono, SAFT48kHz16BitStereo }) {
        voice.setAllowAudioOutputFormatChangesOnNextSet(false);
        voice.AudioOutputStream()->Format().setType(type);
        voice.setAudioOutputStream(voice.AudioOutputStream());
        EXPECT_EQ(voice.AudioOutputStream()->Format().Type(), type);
        const long stream = voice.Speak("Format.", SVSFDefault);
        ASSERT_TRUE(recorder.waitForEnd(stream));
        ends.append(recorder.ofKind("EndStream").constLast().streamPosition);
    }
    // Positions count bytes of the output format: 48 kHz 16-bit stereo is 24 times 8 kHz 8-bit mono.
    EXPECT_NEAR(double(ends[1]) / double(ends[0]), 24.0, 0.5);
    EXPECT_THROW(voice.AudioOutputStream()->Format().setType(40), SpError);
}

TEST(SpeechPlayback, SurvivesRapidSpeakStopPauseCycles)
{
    SpVoice voice;
    SpeechRecorder recorder(voice);
    for (int i = 0; i < 1000; ++i) {
        switch (i % 4) {
        case 0:
            voice.Speak(LongText, SVSFlagsAsync | SVSFPurgeBeforeSpeak);
            break;
        case 1:
            voice.Pause();
            break;
        case 2:
            voice.Resume();
            break;
        default:
            voice.Speak(QString(), SVSFPurgeBeforeSpeak);
        }
        if (i % 50 == 0)
            QCoreApplication::processEvents();
    }
    const long last = voice.Speak("Done.", SVSFlagsAsync);
    EXPECT_TRUE(recorder.waitForEnd(last));
    EXPECT_TRUE(voice.WaitUntilDone(5000));
}

TEST(SpeechVoice, OddTextNeverHangs)
{
    QTemporaryDir dir;
    SpVoice voice;
    SpeechRecorder recorder(voice);
    auto file = std::make_shared<SpFileStream>();
    file->Open(dir.filePath("odd.wav"), SSFMCreateForWrite);
    voice.setAudioOutputStream(file);
    const QStringList texts
        = { QString(""), QString("<"), QString("<<<>>>&&&;"), QString("<voice required=>x</y>"),
              QString("</rate></rate>"), QString("<?xml version=\"1.0\"?><!-- c --><speak>ok</speak>"),
              QString(QChar(0xD800)) + "x" + QChar(0) + "y", QString(200, u'<') + QString(200, u'>') };
    QList<long> streams;
    for (const QString &text : texts) {
        streams.append(voice.Speak(text, SVSFlagsAsync | SVSFIsXML));
        streams.append(voice.Speak(text, SVSFlagsAsync | SVSFIsNotXML));
    }
    ASSERT_TRUE(recorder.waitForEnd(streams.constLast(), 30000));
    for (const long stream : streams)
        EXPECT_EQ(kinds(recorder.events, stream), QStringList({ "StartStream", "VoiceChange", "EndStream" }))
            << stream;
}

TEST(SpeechPlayback, HugeTextStartsAtOnce)
{
    SpVoice voice;
    useEnglish(voice);
    SpeechRecorder recorder(voice);
    // A stray '<' must not make the rest of the text one endless tag.
    QString huge = QStringLiteral("Go <on ");
    huge.reserve(50 * 1024 * 1024);
    while (huge.size() < 50 * 1024 * 1024)
        huge += LongText + u' ';
    voice.Speak(huge, SVSFlagsAsync | SVSFIsXML);
    // Time-outs here only end a broken run; how fast speech starts is measured in bench/.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.words(huge).contains("One"); }, 120000));
    const QStringList words = recorder.words(huge);
    EXPECT_EQ(words.first(), "Go");
    EXPECT_TRUE(words.contains("on"));
    const RecordedEvent firstOne = recorder.ofKind("Word").at(words.indexOf("One"));
    EXPECT_EQ(huge.mid(firstOne.position, 8), "One two ");
    voice.Speak(QString(), SVSFPurgeBeforeSpeak);
    EXPECT_TRUE(voice.WaitUntilDone(5000));
}

TEST(SpeechPlayback, SettingsAreChecked)
{
    SpVoice voice;
    EXPECT_EQ(voice.Rate(), 0);
    EXPECT_EQ(voice.Volume(), 100);
    EXPECT_THROW(voice.setRate(11), SpError);
    EXPECT_THROW(voice.setVolume(101), SpError);
    EXPECT_THROW(voice.setVoice(SpObjectToken("no/voice", "None")), SpError);
    voice.setRate(-10);
    voice.setVolume(1);
    EXPECT_EQ(voice.Rate(), -10);
    EXPECT_EQ(voice.Volume(), 1);
}

TEST(SpeechPlayback, LosingTheAudioServerEndsSpeechInsteadOfHanging)
{
    if (!PrivateAudioServer::isInstalled())
        GTEST_SKIP() << "pulseaudio is not installed";
    PrivateAudioServer server({ "Spare" });
    ASSERT_TRUE(server.waitUntilListening());

    {
        std::optional<UsingServer> onServer(server);
        SpVoice voice;
        onServer.reset();
        useEnglish(voice);
        SpeechRecorder recorder(voice);
        const long stream = voice.Speak(LongText, SVSFlagsAsync);
        ASSERT_TRUE(recorder.waitFor("Word", 2));
        server.kill();
        EXPECT_TRUE(recorder.waitForEnd(stream));
        EXPECT_TRUE(voice.WaitUntilDone(1000));
    }
}
