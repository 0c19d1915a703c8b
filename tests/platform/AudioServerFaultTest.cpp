// The audio server going away and coming back while a voice lives: the next Speak is heard again,
// and each loss and return of the output is said in one log line.
#include "LogLines.h"
#include "PrivateAudioServer.h"
#include "SpeechRecorder.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Points the voices made while alive at a server of the test's own.
class UsingServer
{
public:
    explicit UsingServer(const PrivateAudioServer &server)
        : m_previous(qgetenv("PULSE_SERVER"))
    {
        qputenv("PULSE_SERVER", server.address().toUtf8());
    }
    ~UsingServer() { qputenv("PULSE_SERVER", m_previous); }

private:
    QByteArray m_previous;
};

const QString Short = QStringLiteral("One two three.");

// Speaks text on the voice's device and waits until it has been played.
void speakAndWait(SpVoice &voice, SpeechRecorder &recorder, const QString &text)
{
    const long stream = voice.Speak(text, SVSFlagsAsync);
    ASSERT_TRUE(recorder.waitForEnd(stream, 30000));
}

SpObjectToken outputNamed(SpVoice &voice, const QString &description)
{
    const SpObjectTokens outputs = voice.GetAudioOutputs();
    for (long i = 0; i < outputs.Count(); ++i) {
        if (outputs.Item(i).GetDescription() == description)
            return outputs.Item(i);
    }
    return {};
}

} // namespace

TEST(AudioServerFaults, AServerKilledMidSpeechAndStartedAgainIsUsedByTheNextSpeak)
{
    PrivateAudioServer server({ QStringLiteral("Alpha") });
    ASSERT_TRUE(server.waitUntilListening());
    const UsingServer using_(server);
    LogLines log(QStringLiteral("Speech: "));
    SpVoice voice;
    SpeechRecorder recorder(voice);
    voice.setAudioOutput(outputNamed(voice, QStringLiteral("Alpha")));

    QString longText;
    for (int i = 0; i < 20; ++i)
        longText += QStringLiteral("This sentence is spoken while the server goes away. ");
    const long first = voice.Speak(longText, SVSFlagsAsync);
    ASSERT_TRUE(recorder.waitFor("Word"));
    server.kill();
    server.start();
    ASSERT_TRUE(server.waitUntilListening());
    ASSERT_TRUE(recorder.waitForEnd(first, 30000));
    EXPECT_EQ(server.sinksPlaying().toStdString(), "");

    speakAndWait(voice, recorder, Short);
    EXPECT_EQ(server.sinksPlaying().toStdString(), "alpha") << "the next Speak plays on the new server";
    EXPECT_EQ(log.take().join(u'\n').toStdString(),
        "Speech: the audio output \"Alpha\" was lost.\n"
        "Speech: the audio output \"Alpha\" is there again.");
}

TEST(AudioServerFaults, AnOutputUnloadedAndLoadedAgainIsLeftAndTakenBack)
{
    struct Case
    {
        const char *name;
        QStringList sinks;
        std::string playingWhileGone; // the sinks that play our stream while Beta is gone
        QStringList lines;
    };
    const Case cases[] = {
        { "with another output", { "Alpha", "Beta" }, "alpha",
            { "Speech: the audio output \"Beta\" is gone; speech goes to the default output.",
                "Speech: the audio output \"Beta\" is there again." } },
        { "as the only output", { "Beta" }, "",
            { "Speech: the audio output \"Beta\" was lost.",
                "Speech: there is no audio output; speech is not heard until there is one.",
                "Speech: the audio output \"Beta\" is there again." } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PrivateAudioServer server(c.sinks);
        ASSERT_TRUE(server.waitUntilListening());
        const UsingServer using_(server);
        LogLines log(QStringLiteral("Speech: "));
        SpVoice voice;
        SpeechRecorder recorder(voice);
        voice.setAudioOutput(outputNamed(voice, QStringLiteral("Beta")));
        speakAndWait(voice, recorder, Short);
        EXPECT_EQ(server.sinksPlaying().toStdString(), "beta");

        ASSERT_TRUE(server.pactl({ "unload-module", QString::number(server.moduleOfSink("Beta")) }));
        speakAndWait(voice, recorder, Short);
        EXPECT_EQ(server.sinksPlaying().toStdString(), c.playingWhileGone);

        ASSERT_GE(server.loadSink(QStringLiteral("Beta")), 0);
        speakAndWait(voice, recorder, Short);
        EXPECT_EQ(server.sinksPlaying().toStdString(), "beta") << "Beta is back";
        EXPECT_EQ(log.take().join(u'\n').toStdString(), c.lines.join(u'\n').toStdString());
    }
}
