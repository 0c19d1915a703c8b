#pragma once

#include "EventLog.h"
#include "FormGeometry.h"
#include "Main.h"
#include "ReadAlong.h"
#include "ReaderSettings.h"
#include "SpVoice.h"
#include "SpeechControl.h"
#include "TextFileLoader.h"

#include <DispatchObject.h>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <textbox/TextEdits.h>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QSlider;

namespace controls {
class vxbutton;
class vxForms;
class XPCombo;
} // namespace controls

namespace platform {
class CommonDialog;
}

namespace textbox {
class TextBox;
}

namespace reader {

struct Main::Private
{
    explicit Private(Main *window);
    ~Private();

    Main *q;
    FormGeometry form;

    std::unique_ptr<platform::SpVoice> Voice;
    // The flags, Speaking, Paused and what the speech buttons show.
    SpeechControl control { [this](const SpeechControl::Buttons &buttons) { showButtons(buttons); } };
    // The output list raises Change more than once per selection; an output is applied once.
    int appliedOutputIndex = -1;
    // 1 while the translation panel is out of sight, 0 while it is shown.
    qint16 TransPanelClosed = 1;
    // The wave file's path "打开声音文件" put into Maintxt, until the text changes.
    QString WaveFileText;
    // Reads the file "来自文件" chose while the window goes on.
    TextFileLoader textLoader { q };
    // Where the text handed to the voice begins in Maintxt (0, a selection's start, or the
    // caret's place), and the edits made to Maintxt since: each word is marked where it now
    // stands, whatever the person typed meanwhile.
    qsizetype spokenOffset = 0; // negative: the text spoken is not in the box (the clipboard's)
    textbox::EditTrail spokenEdits;
    bool trackingEdits = false; // from Speak to the end of its speech
    // Until the person types, clicks or moves the caret, the box scrolls to the spoken word.
    bool scrollToSpokenWord = true;
    // Where the last word spoken from the box begins there, for the reading position.
    qsizetype lastWordStart = -1;
    qsizetype lastWordEnd = -1;

    // What is remembered between runs (MainSettings.cpp).
    ReaderSettings settings;
    QTimer saveTimer;
    bool settingsApplied = false;
    bool settingsWriteFailed = false;
    // The file the box's text came from, until other text replaces it.
    QString openedFile;

    controls::vxForms *UserForm = nullptr;
    QGroupBox *Frame4 = nullptr;
    QLineEdit *Text2 = nullptr;
    QPlainTextEdit *Text3 = nullptr;
    platform::DispatchObject Wordvault1;
    // The panel following the spoken words; made with the controls.
    std::unique_ptr<ReadAlong> readAlong;
    std::unique_ptr<platform::CommonDialog> CommonDialog1;
    textbox::TextBox *Maintxt = nullptr;
    QPlainTextEdit *DebugTxtBox = nullptr;
    controls::vxbutton *SpeakBtn = nullptr;
    controls::vxbutton *PauseBtn = nullptr;
    controls::vxbutton *StopBtn = nullptr;
    controls::vxbutton *menuFileOpenText = nullptr;
    controls::vxbutton *menuFileSpeakWave = nullptr;
    controls::vxbutton *menuFileSaveToWave = nullptr;
    controls::vxbutton *trans = nullptr;
    QComboBox *VoiceCB = nullptr;
    QComboBox *FormatCB = nullptr;
    controls::XPCombo *AudioOutputCB = nullptr;
    controls::XPCombo *CmbStyle = nullptr;
    controls::XPCombo *ThemeColor = nullptr;
    QSlider *RateSldr = nullptr;
    QSlider *VolumeSldr = nullptr;
    QCheckBox *chkSpFlagAync = nullptr;
    QCheckBox *chkSpFlagPurgeBeforeSpeak = nullptr;
    QCheckBox *chkSpFlagIsFilename = nullptr;
    QCheckBox *chkSpFlagIsXML = nullptr;
    QCheckBox *chkSpFlagPersistXML = nullptr;
    QCheckBox *chkSpFlagNLPSpeakPunc = nullptr;
    QCheckBox *chkShowEvents = nullptr;
    std::unique_ptr<EventLog> log;

    // Settings kept between runs.
    void applySettings();
    void settingsChanged();
    void saveSettings();
    void rememberReadingPosition(qsizetype position);
    // A text or document file is in the box: remembered, and reading offered from where it stopped.
    void textFileOpened(const QString &path);

    // Layout.
    void createControls();
    void connectControls();

    // Start-up.
    void loadFrame();
    void TransPanelStartup();
    void AppearanceListsStartup();
    void CmbStyle_Change();
    void ThemeColor_Change();
    void loadSpeech();
    void connectVoice();

    // Links.
    void connectLinks();
    void SfontColor_Click();
    void SfontSize_Click();
    void Label9_Click();
    void Label11_Click();
    void Label14_Click();
    void Label15_Click();
    void Label17_Click();
    void openMakerPage(const QString &address);
    // A link that failed: the log gets logReason after its prefix, the user a box with the
    // headline and the reason in Chinese.
    struct LinkFailure
    {
        QString logPrefix;
        QString headline;
    };
    void failedLink(const LinkFailure &failure, const QString &logReason, const QString &reason);
    // A file of the program folder that a link starts, and what the log and the user call it.
    struct ProgramFileLink
    {
        QString name;
        QString (*start)(const QString &path);
        QString logWhat;
        QString what;
        LinkFailure failure;
    };
    // A missing file or a failed start is logged and told.
    void startProgramFile(const ProgramFileLink &link);

    // Speech controls.
    void showButtons(const SpeechControl::Buttons &buttons);
    void FillFormatList();
    void AddFormat(const QString &name, int value);
    void SpeakBtn_Click();
    // What a Speak reads: the selection, else the whole text; the box from the caret to its end;
    // or the clipboard's text, which is not put into the box.
    enum class SpokenText { SelectionOrAll, FromCaret, Clipboard };
    void speakText(SpokenText what);
    void speakFromCaret();
    void speakClipboard();
    void connectShortcuts();
    void Maintxt_CursorMoved();
    // Positions of later events are in the text as it is.
    void forgetSpokenText();
    void StopBtn_Click();
    void PauseBtn_Click();
    void VoiceCB_Click();
    void RateSldr_Change();
    void VolumeSldr_Change();
    void FormatCB_Click();
    void AudioOutputCB_Change();
    bool SelectAudioOutput();

    // Text and wave files.
    QString GetDirectory() const;
    void Maintxt_Change();
    // Shows the failure of an action the user started, beside its log line.
    void showFailure(const QString &headline, const QString &reason);
    void menuFileOpenText_Click();
    void openTextFile(const QString &path);
    void menuFileSpeakWave_Click();
    void menuFileSaveToWave_Click();
    void returnToDevice(const std::shared_ptr<platform::SpBaseStream> &previous);

    // Translation panel.
    void trans_Click();
    void widenBy(int twips);
    void Text2_Change();
    bool Wordvault1Finds(const QString &word);
    void connectReadAlong();
    void Maintxt_SelectionMade();
    void showMeaningOf(const QString &word);

    // Speech events.
    void AddEvent(const QStringList &fields);
    void Highlight(long start, long length);
    void Voice_StartStream(long streamNumber, const QVariant &streamPosition);
    void Voice_EndStream(long streamNumber, const QVariant &streamPosition);
    void Voice_VoiceChange(
        long streamNumber, const QVariant &streamPosition, const platform::SpObjectToken &voice);
    void Voice_Bookmark(
        long streamNumber, const QVariant &streamPosition, const QString &bookmark, long bookmarkId);
    void Voice_Word(long streamNumber, const QVariant &streamPosition, long characterPosition, long length);
    void Voice_Sentence(
        long streamNumber, const QVariant &streamPosition, long characterPosition, long length);
    void Voice_Phoneme(long streamNumber, const QVariant &streamPosition, long duration, short nextPhoneId,
        int feature, short currentPhoneId);
    void Voice_Viseme(long streamNumber, const QVariant &streamPosition, long duration, int nextVisemeId,
        int feature, int currentVisemeId);
    void Voice_AudioLevel(long streamNumber, const QVariant &streamPosition, long audioLevel);
    void Voice_EnginePrivate(long streamNumber, long streamPosition, const QVariant &engineData);
};

} // namespace reader
