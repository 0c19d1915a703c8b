#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace reader {

// The speech controls apart from their widgets: the flags of every Speak, whether a stream is
// spoken or paused, what the Speak, Stop and Pause buttons show, and what a click or a stream
// event does with the voice. The window asks it, acts on the voice, and shows the buttons it is
// handed whenever they change.
class SpeechControl
{
public:
    static const QString PauseCaption;
    static const QString ResumeCaption;
    // Asynchronous, purge before speak, mark-up: the flags after load.
    static constexpr quint32 StartFlags = 1 | 2 | 8;

    struct Buttons
    {
        bool speak = true;
        bool stop = false;
        bool pause = false;
        QString pauseCaption = PauseCaption;

        bool operator==(const Buttons &) const = default;
    };

    explicit SpeechControl(std::function<void(const Buttons &)> show = {});

    quint32 SpeakFlags() const { return m_flags; }
    bool Speaking() const { return m_speaking; }
    bool Paused() const { return m_paused; }
    const Buttons &buttons() const { return m_buttons; }

    void setSpeakFlags(quint32 flags) { m_flags = flags; }
    // A flag box's click; the mark-up box switches between mark-up and plain text.
    void setFlag(bool checked, quint32 bit);
    void setMarkup(bool checked);

    // The one place that changes Speaking, Paused and the buttons.
    void ButtonStates(bool speaking, bool paused);

    // A click on Speak. Speak is disabled until the stream starts (or Resume or Stop while paused),
    // unless the text is empty.
    enum class SpeakAction { Nothing, Speak, HoldBack };
    SpeakAction SpeakClicked(bool textIsEmpty);
    void SpeakFailed();

    // A click on Pause, decided by the button's caption; Done once the voice did it.
    enum class PauseAction { Pause, Resume };
    PauseAction PauseClicked() const;
    void PauseDone(PauseAction action);

    // Stop purges the voice and resumes it first when paused; a cancelled save ends as Stop does.
    bool StopResumes() const { return m_paused; }
    void Stopped();

    void StreamStarted();
    // At the end of a stream a paused voice holds back nothing but every later Speak, so it is
    // resumed, as Stop would; `resumed` tells whether that worked.
    bool EndResumes() const { return m_paused; }
    void StreamEnded(bool resumed);

    // Why a save cannot start now (a paused voice holds back the save for ever), or nothing.
    QString SaveRefusal() const;

private:
    void show();

    std::function<void(const Buttons &)> m_show;
    quint32 m_flags = 0;
    bool m_speaking = false;
    bool m_paused = false;
    Buttons m_buttons;
};

} // namespace reader
