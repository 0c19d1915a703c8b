/*
 * Keeps the speaking and paused state, the speak flags and the look of the buttons in step,
 * without touching a voice or a widget. PauseClicked and SpeakClicked answer what the caller
 * should do with the voice; the caller then reports the outcome through PauseDone, SpeakFailed or
 * the stream calls. Those reports end in ButtonStates, which rebuilds the buttons and hands them
 * to the callback.
 */
#include "SpeechControl.h"

#include "SpeakFlags.h"

namespace reader {

const QString SpeechControl::PauseCaption = QStringLiteral("暂停朗读");
const QString SpeechControl::ResumeCaption = QStringLiteral("继续朗读");

SpeechControl::SpeechControl(std::function<void(const Buttons &)> show)
    : m_show(std::move(show))
{
}

void SpeechControl::setFlag(bool checked, quint32 bit)
{
    m_flags = SetBits(checked ? 1 : 0, m_flags, bit);
}

void SpeechControl::setMarkup(bool checked)
{
    m_flags = SetMarkupBits(checked, m_flags);
}

void SpeechControl::ButtonStates(bool speaking, bool paused)
{
    m_buttons = { true, speaking, speaking, paused ? ResumeCaption : PauseCaption };
    m_speaking = speaking;
    m_paused = paused;
    show();
}

SpeechControl::SpeakAction SpeechControl::SpeakClicked(bool textIsEmpty)
{
    // With text, Speak stays disabled until a later ButtonStates call enables it again, so a
    // second click cannot come in before the stream starts.
    m_buttons.speak = textIsEmpty;
    show();
    if (textIsEmpty)
        return SpeakAction::Nothing;
    // While paused the engine would only queue the text behind the paused speech.
    return m_paused && m_speaking ? SpeakAction::HoldBack : SpeakAction::Speak;
}

void SpeechControl::SpeakFailed()
{
    ButtonStates(false, m_paused);
}

SpeechControl::PauseAction SpeechControl::PauseClicked() const
{
    return m_buttons.pauseCaption == ResumeCaption ? PauseAction::Resume : PauseAction::Pause;
}

void SpeechControl::PauseDone(PauseAction action)
{
    ButtonStates(m_speaking, action == PauseAction::Pause);
}

void SpeechControl::Stopped()
{
    ButtonStates(false, false);
}

void SpeechControl::StreamStarted()
{
    ButtonStates(true, m_paused);
}

void SpeechControl::StreamEnded(bool resumed)
{
    // If the resume failed, paused stays true, so SaveRefusal goes on refusing and StopResumes
    // still asks for a resume.
    ButtonStates(false, m_paused && !resumed);
}

QString SpeechControl::SaveRefusal() const
{
    if (!m_paused)
        return {};
    return QStringLiteral("The speech is paused; resume or stop it before saving to a file.");
}

void SpeechControl::show()
{
    if (m_show)
        m_show(m_buttons);
}

} // namespace reader
