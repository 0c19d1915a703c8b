#include "SpeechControl.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace reader;
using Action = SpeechControl::SpeakAction;
using Buttons = SpeechControl::Buttons;

namespace {

// What a person or the engine does, in the order the window passes it on. The voice's own part
// (speaking, pausing) is not here: the control only decides and keeps the state.
enum class Step {
    Speak, // a click on Speak with text in the box
    SpeakEmpty, // a click on Speak with an empty box
    SpeakFails, // Speak decided to speak and the voice failed
    Start, // the engine's start of a stream
    Pause, // a click on Pause, done by the voice
    Stop, // a click on Stop, done by the voice
    End, // the end of a stream; a paused voice is resumed there
    EndNoResume, // the same, when the voice could not be resumed
};

struct Session
{
    SpeechControl control { [this](const Buttons &buttons) { shown.push_back(buttons); } };
    std::vector<Buttons> shown;
    std::optional<Action> lastSpeak;

    void step(Step step)
    {
        lastSpeak.reset();
        switch (step) {
        case Step::Speak:
            lastSpeak = control.SpeakClicked(false);
            break;
        case Step::SpeakEmpty:
            lastSpeak = control.SpeakClicked(true);
            break;
        case Step::SpeakFails:
            lastSpeak = control.SpeakClicked(false);
            control.SpeakFailed();
            break;
        case Step::Start:
            control.StreamStarted();
            break;
        case Step::Pause:
            control.PauseDone(control.PauseClicked());
            break;
        case Step::Stop:
            control.Stopped();
            break;
        case Step::End:
            control.StreamEnded(control.EndResumes());
            break;
        case Step::EndNoResume:
            control.StreamEnded(false);
            break;
        }
    }
};

} // namespace

namespace reader {
void PrintTo(const SpeechControl::Buttons &buttons, std::ostream *out)
{
    *out << "Speak " << buttons.speak << ", Stop " << buttons.stop << ", Pause " << buttons.pause << " \""
         << buttons.pauseCaption.toStdString() << '"';
}
} // namespace reader

TEST(SpeechControl, ClicksAndStreamEventsGiveStateButtonsAndWhatTheVoiceDoes)
{
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
        bool speaking;
        bool paused;
        Buttons buttons;
        std::optional<Action> speak; // what the last step decided, when it was a click on Speak
    };
    const Buttons idle { true, false, false, SpeechControl::PauseCaption };
    const Buttons speaking { true, true, true, SpeechControl::PauseCaption };
    const Buttons paused { true, true, true, SpeechControl::ResumeCaption };
    const Buttons waiting { false, false, false, SpeechControl::PauseCaption };
    const Buttons waitingWhileSpeaking { false, true, true, SpeechControl::PauseCaption };
    const Buttons heldBack { false, true, true, SpeechControl::ResumeCaption };
    const Buttons failedWhilePaused { true, false, false, SpeechControl::ResumeCaption };
    const Buttons waitingWhilePaused { false, false, false, SpeechControl::ResumeCaption };
    const Case cases[] = {
        { "idle", {}, false, false, idle, {} },
        { "empty box", { Step::SpeakEmpty }, false, false, idle, Action::Nothing },
        { "waiting for the stream", { Step::Speak }, false, false, waiting, Action::Speak },
        { "speaking", { Step::Speak, Step::Start }, true, false, speaking, {} },
        { "speak while speaking", { Step::Speak, Step::Start, Step::Speak }, true, false,
            waitingWhileSpeaking, Action::Speak },
        { "paused", { Step::Speak, Step::Start, Step::Pause }, true, true, paused, {} },
        { "resumed", { Step::Speak, Step::Start, Step::Pause, Step::Pause }, true, false, speaking, {} },
        { "speak while paused holds back", { Step::Speak, Step::Start, Step::Pause, Step::Speak }, true, true,
            heldBack, Action::HoldBack },
        { "stop while speaking", { Step::Speak, Step::Start, Step::Stop }, false, false, idle, {} },
        { "stop while paused", { Step::Speak, Step::Start, Step::Pause, Step::Stop }, false, false, idle,
            {} },
        { "end of stream", { Step::Speak, Step::Start, Step::End }, false, false, idle, {} },
        { "paused at the very end is resumed", { Step::Speak, Step::Start, Step::Pause, Step::End }, false,
            false, idle, {} },
        { "end when resuming failed", { Step::Speak, Step::Start, Step::Pause, Step::EndNoResume }, false,
            true, failedWhilePaused, {} },
        // Nothing is spoken, so nothing is held back by that pause.
        { "speak after resuming failed at the end",
            { Step::Speak, Step::Start, Step::Pause, Step::EndNoResume, Step::Speak }, false, true,
            waitingWhilePaused, Action::Speak },
        { "failed speak", { Step::SpeakFails }, false, false, idle, Action::Speak },
        { "failed speak while speaking", { Step::Speak, Step::Start, Step::SpeakFails }, false, false, idle,
            Action::Speak },
    };
    for (const Case &c : cases) {
        Session run;
        run.control.ButtonStates(false, false);
        for (const Step step : c.steps)
            run.step(step);
        EXPECT_EQ(run.control.Speaking(), c.speaking) << c.name;
        EXPECT_EQ(run.control.Paused(), c.paused) << c.name;
        EXPECT_EQ(run.control.buttons(), c.buttons) << c.name;
        EXPECT_EQ(run.shown.back(), c.buttons) << c.name << ": the window shows the buttons as they are";
        EXPECT_EQ(run.lastSpeak, c.speak) << c.name;
        EXPECT_EQ(run.control.SaveRefusal().isEmpty(), !c.paused)
            << c.name << ": a save is refused while paused";
    }
}

TEST(SpeechControl, PauseIsDecidedByTheCaption)
{
    SpeechControl control;
    control.ButtonStates(true, false);
    EXPECT_EQ(control.PauseClicked(), SpeechControl::PauseAction::Pause);
    control.PauseDone(SpeechControl::PauseAction::Pause);
    EXPECT_EQ(control.buttons().pauseCaption, QStringLiteral("继续朗读"));
    EXPECT_EQ(control.PauseClicked(), SpeechControl::PauseAction::Resume);
    control.PauseDone(SpeechControl::PauseAction::Resume);
    EXPECT_EQ(control.buttons().pauseCaption, QStringLiteral("暂停朗读"));
}

TEST(SpeechControl, FlagBoxes)
{
    SpeechControl control;
    control.setSpeakFlags(SpeechControl::StartFlags);
    EXPECT_EQ(control.SpeakFlags(), 11u);
    control.setMarkup(false);
    EXPECT_EQ(control.SpeakFlags(), 19u);
    control.setMarkup(true);
    EXPECT_EQ(control.SpeakFlags(), 11u);
    for (const quint32 bit : { 1u, 2u, 4u, 32u, 64u })
        control.setFlag(false, bit);
    control.setMarkup(false);
    EXPECT_EQ(control.SpeakFlags(), 16u) << "all six boxes cleared";
    control.setFlag(true, 64);
    EXPECT_EQ(control.SpeakFlags(), 80u);
}
