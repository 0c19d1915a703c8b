// What used to leave a new user stuck: a pause that lands just before the end of the speech, and
// controls that overlap or cut their captions.
#include "ReaderWindow.h"

#include <QCheckBox>
#include <QSignalSpy>

namespace {

using platform::SpVoice;

class ReaderDeadEnds : public ReaderWindow
{
};

TEST_F(ReaderDeadEnds, PauseJustBeforeTheEndLeavesTheReaderReadyToSpeak)
{
    useFastEnglishVoice();
    Maintxt()->setPlainText(QStringLiteral("one two"));
    QSignalSpy started(voice(), &SpVoice::StartStream);
    click("SpeakBtn");
    ASSERT_TRUE(waitUntil([this] { return window->Speaking(); }));
    // The whole stream is heard and its end is queued to the window before the pause is handled.
    ASSERT_TRUE(voice()->WaitUntilDone(-1));
    click("PauseBtn");
    EXPECT_TRUE(window->Paused());
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(window->Paused());
    EXPECT_EQ(button("PauseBtn")->Caption(), QStringLiteral("暂停朗读"));

    // The next Speak is heard.
    click("SpeakBtn");
    ASSERT_TRUE(waitUntil([&] { return started.count() == 2; }));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(logLines(), QStringList { QStringLiteral("Pause") });
}

TEST_F(ReaderDeadEnds, ControlsNeitherOverlapNorCutTheirCaptions)
{
    EXPECT_FALSE(get<QWidget>("RateSldr")->geometry().intersects(get<QWidget>("VolumeSldr")->geometry()));
    for (const char *name : { "chkSpFlagAync", "chkSpFlagPurgeBeforeSpeak", "chkSpFlagIsFilename",
             "chkSpFlagIsXML", "chkSpFlagPersistXML", "chkSpFlagNLPSpeakPunc", "chkShowEvents" }) {
        const auto *box = get<QCheckBox>(name);
        EXPECT_LE(box->sizeHint().width(), box->width()) << name;
        EXPECT_LE(box->sizeHint().height(), box->height() + 4) << name;
    }
}

} // namespace
