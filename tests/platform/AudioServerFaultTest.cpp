// The audio server going away and coming back while a voice lives: the next Speak is heard again,
// and each loss and return of the output is said in one log line.
#include "AudioServer.h"
#include "LogLines.h"
#include "SpeechRecorder.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A voice on a private server of null sinks, with the speech layer's log lines collected.
struct VoiceOnServer
{
    explicit VoiceOnServer(const QStringList &sinks)
        : server(sinks)
        , listening(server.waitUntilListening())
        , usingServer(server)
    {
    }

    // Chooses the output of this description, as the reader's output list does.
    void choose(const QString &description)
    {
        const SpObjectTokens outputs = voice.GetAudioOutputs();
        for (long i = 0; i < outputs.Count(); ++i) {
            if (outputs.Item(i).GetDescription() == description)
                voice.setAudioOutput(outputs.Item(i));
        }
    }
    // Speaks text on the voice's device and waits until it has been played.
    void speakAndWait(const QString &text)
    {
        const long stream = voice.Speak(text, SVSFlagsAsync);
        ASSERT_TRUE(recorder.waitForEnd(stream, 30000));
    }

    PrivateAudioServer server;
    const bool listening;
    const UsingServer usingServer;
    LogLines log { QStringLiteral("Speech: ") };
    SpVoice voice;
    SpeechRecorder recorder { voice };
};

const QString Short = QStringLiteral("One two three.");

} // namespace

TEST(AudioServerFaults, AServerKilledMidSpeechAndStartedAgainIsUsedByTheNextSpeak)
{
    if (!PrivateAudioServer::isInstalled())
        GTEST_SKIP() << "pulseaudio is not installed";
    VoiceOnServer on({ QStringLiteral("Alpha") });
    ASSERT_TRUE(on.listening);
    on.choose(QStringLiteral("Alpha"));
    PrivateAudioServer &server = on.server;

    QString longText;
    for (int i = 0; i < 20; ++i)
        longText += QStringLiteral("This sentence is spoken while the server goes away. ");
    const long first = on.voice.Speak(longText, SVSFlagsAsync);
    ASSERT_TRUE(on.recorder.waitFor("Word"));
    server.kill();
    server.restart();
    ASSERT_TRUE(server.waitUntilListening());
    ASSERT_TRUE(on.recorder.waitForEnd(first, 30000));
    EXPECT_EQ(server.sinksWithStreams().join(u',').toStdString(), "");

    on.speakAndWait(Short);
    EXPECT_EQ(server.sinksWithStreams().join(u',').toStdString(), "Alpha")
        << "the next Speak plays on the new server";
    EXPECT_EQ(on.log.take().join(u'\n').toStdString(),
        "Speech: the audio output \"Alpha\" was lost.\n"
        "Speech: the audio output \"Alpha\" is there again.");
}

TEST(AudioServerFaults, AnOutputUnloadedAndLoadedAgainIsLeftAndTakenBack)
{
    const QString moved = QStringLiteral("Speech: the server moved speech off the audio output \"Beta\".");
    const QString lost = QStringLiteral("Speech: the audio output \"Beta\" was lost.");
    const QString back = QStringLiteral("Speech: the audio output \"Beta\" is there again.");
    const QString none
        = QStringLiteral("Speech: there is no audio output; speech is not heard until there is one.");
    struct Case
    {
        const char *name;
        QStringList sinks;
        QString whenGone; // logged once the voice knows its output went
        std::string playingWhileGone; // the sinks that play our stream meanwhile
        QStringList lines;
    };
    // The server moves the stream of an output that goes away to another one; without another
    // output the stream ends.
    const Case cases[] = {
        { "with another output", { "Alpha", "Beta" }, moved, "Alpha", { moved, back } },
        { "as the only output", { "Beta" }, lost, "", { lost, none, back } },
    };
    if (!PrivateAudioServer::isInstalled())
        GTEST_SKIP() << "pulseaudio is not installed";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VoiceOnServer on(c.sinks);
        ASSERT_TRUE(on.listening);
        on.choose(QStringLiteral("Beta"));
        PrivateAudioServer &server = on.server;
        on.speakAndWait(Short);
        EXPECT_EQ(server.sinksWithStreams().join(u',').toStdString(), "Beta");

        ASSERT_TRUE(server.unloadSink(QStringLiteral("Beta")));
        ASSERT_TRUE(on.log.waitFor(c.whenGone));
        on.speakAndWait(Short);
        EXPECT_EQ(server.sinksWithStreams().join(u',').toStdString(), c.playingWhileGone);

        ASSERT_TRUE(server.loadSinkAgain(QStringLiteral("Beta")));
        on.speakAndWait(Short);
        EXPECT_EQ(server.sinksWithStreams().join(u',').toStdString(), "Beta") << "Beta is back";
        EXPECT_EQ(on.log.take().join(u'\n').toStdString(), c.lines.join(u'\n').toStdString());
    }
}
