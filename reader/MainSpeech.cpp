/*
 * Connects the window's controls to the speech voice, fills their lists and carries out the speech
 * buttons. Selections made at start-up travel through the same change signals as a person's, so
 * connectControls has to run before loadSpeech for them to reach the voice. The control object
 * decides what a click means and what the buttons show, while the handlers here call the voice and
 * report back how it went. Voice errors arrive as SpError and are logged in the handler that made
 * the call. For each speech, an offset and a trail of edits tie the spoken text to its place in
 * the box.
 */
#include "AudioFormats.h"
#include "MainPrivate.h"
#include "SpVoice.h"
#include "VoiceNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <XPCombo.h>
#include <stdexcept>
#include <textbox/TextBox.h>
#include <vxbutton.h>

namespace reader {

using platform::SpError;

namespace {

const QString NoAudioOutput = QStringLiteral("No audio ouput object available");
// loadSpeech ticks exactly the three boxes for these bits. If StartFlags changes, the build stops
// here until the boxes are brought into line.
static_assert(SpeechControl::StartFlags
    == (platform::SVSFlagsAsync | platform::SVSFPurgeBeforeSpeak | platform::SVSFIsXML));

// A selection made by the program runs the list's handling as the user's would; an index the
// list does not have fails like the list's own property.
void selectEntry(QComboBox *list, int index)
{
    // -1 is accepted and means no selection, which is also what findText returns for a missing
    // name.
    if (index < -1 || index >= list->count())
        throw std::out_of_range("Invalid property value");
    // Emits currentIndexChanged only when the index really changes, which is why the lists are
    // left at -1 after filling.
    list->setCurrentIndex(index);
}

} // namespace

void Main::Private::connectControls()
{
    connectShortcuts();
    connect(SpeakBtn, &controls::vxbutton::Click, q, [this] { SpeakBtn_Click(); });
    connect(StopBtn, &controls::vxbutton::Click, q, [this] { StopBtn_Click(); });
    connect(PauseBtn, &controls::vxbutton::Click, q, [this] { PauseBtn_Click(); });
    connect(menuFileOpenText, &controls::vxbutton::Click, q, [this] { menuFileOpenText_Click(); });
    connect(menuFileSpeakWave, &controls::vxbutton::Click, q, [this] { menuFileSpeakWave_Click(); });
    connect(menuFileSaveToWave, &controls::vxbutton::Click, q, [this] { menuFileSaveToWave_Click(); });
    connect(trans, &controls::vxbutton::Click, q, [this] { trans_Click(); });
    connect(Text2, &QLineEdit::textChanged, q, [this] { Text2_Change(); });
    connect(Maintxt, &textbox::TextBox::textChanged, q, [this] { Maintxt_Change(); });
    connect(Maintxt, &textbox::TextBox::contentsChange, q,
        [this](qsizetype at, qsizetype removed, qsizetype added) {
            // Edits count only while a speech is being followed; those made before it are already
            // part of the text handed over.
            if (trackingEdits)
                spokenEdits.record({ at, removed, added });
        });
    connect(Maintxt, &textbox::TextBox::cursorPositionChanged, q, [this] { Maintxt_CursorMoved(); });
    connect(VoiceCB, &QComboBox::currentIndexChanged, q, [this] { VoiceCB_Click(); });
    connect(FormatCB, &QComboBox::currentIndexChanged, q, [this] { FormatCB_Click(); });
    connect(AudioOutputCB, &controls::XPCombo::Change, q, [this] { AudioOutputCB_Change(); });
    connect(CmbStyle, &controls::XPCombo::Change, q, [this] { CmbStyle_Change(); });
    connect(ThemeColor, &controls::XPCombo::Change, q, [this] { ThemeColor_Change(); });
    connect(RateSldr, &QSlider::valueChanged, q, [this] { RateSldr_Change(); });
    connect(VolumeSldr, &QSlider::valueChanged, q, [this] { VolumeSldr_Change(); });

    // The local table ends with this function, so each handler keeps its own copy of the bit.
    const std::pair<QCheckBox *, quint32> flagBoxes[] = {
        { chkSpFlagAync, platform::SVSFlagsAsync },
        { chkSpFlagPurgeBeforeSpeak, platform::SVSFPurgeBeforeSpeak },
        { chkSpFlagIsFilename, platform::SVSFIsFilename },
        { chkSpFlagPersistXML, platform::SVSFPersistXML },
        { chkSpFlagNLPSpeakPunc, platform::SVSFNLPSpeakPunc },
    };
    for (const auto &[box, bit] : flagBoxes)
        connect(box, &QCheckBox::toggled, q, [this, bit](bool checked) { control.setFlag(checked, bit); });
    // Markup goes through its own setter instead of the plain bit setter used for the other boxes.
    connect(chkSpFlagIsXML, &QCheckBox::toggled, q, [this](bool checked) { control.setMarkup(checked); });
}

// Creates the voice and brings the controls to their start-up state. The order matters: the voice
// must exist before a selection signal reaches a handler, and formats are chosen before the
// output, whose selection applies the format again.
void Main::Private::loadSpeech()
{
    Voice = std::make_unique<platform::SpVoice>();
    connectVoice();

    const platform::SpObjectTokens voices = Voice->GetVoices();
    {
        // Adding the first item to an empty combo box selects it and would signal mid-fill.
        // Signals are held back and the index reset to -1, so choosing entry 0 below counts as a
        // real change and sets the voice.
        const QSignalBlocker blocker(VoiceCB);
        for (long i = 0; i < voices.Count(); ++i)
            VoiceCB->addItem(voiceDisplayName(voices.Item(i)), voices.Item(i).Id());
        VoiceCB->setCurrentIndex(-1);
    }
    // With no voices installed, index 0 is out of range and this throws std::out_of_range, which
    // is not an SpError.
    selectEntry(VoiceCB, 0);

    FillFormatList();

    RateSldr->setValue(int(Voice->Rate()));
    VolumeSldr->setValue(int(Voice->Volume()));

    selectEntry(FormatCB, FormatCB->findText(QStringLiteral("SAFT22kHz16BitMono")));

    const platform::SpObjectTokens outputs = Voice->GetAudioOutputs();
    if (outputs.Count() > 0) {
        for (long i = 0; i < outputs.Count(); ++i)
            AudioOutputCB->AddItem(outputs.Item(i).GetDescription(0));
    } else {
        // The placeholder keeps the list from being empty, and the list is disabled as there is
        // nothing to choose.
        AudioOutputCB->AddItem(NoAudioOutput);
        AudioOutputCB->setEnabled(false);
    }
    AudioOutputCB->setListIndex(0);

    control.setSpeakFlags(SpeechControl::StartFlags);
    chkSpFlagAync->setChecked(true);
    chkSpFlagPurgeBeforeSpeak->setChecked(true);
    chkSpFlagIsXML->setChecked(true);

    control.ButtonStates(false, false);
}

void Main::Private::showButtons(const SpeechControl::Buttons &buttons)
{
    SpeakBtn->setEnabled(buttons.speak);
    StopBtn->setEnabled(buttons.stop);
    PauseBtn->setEnabled(buttons.pause);
    PauseBtn->setCaption(buttons.pauseCaption);
}

void Main::Private::FillFormatList()
{
    // Filled silently for the same reason as the voice list: the format is applied when one is
    // selected, not while entries are added.
    const QSignalBlocker blocker(FormatCB);
    // The type numbers are consecutive, so the entry at position 3 stands for FirstAudioFormatType
    // + 3. Names and numbers therefore depend on the same order.
    for (int position = 0; position < AudioFormatCount; ++position)
        AddFormat(audioFormatName(position), FirstAudioFormatType + position);
    FormatCB->setCurrentIndex(-1);
}

void Main::Private::AddFormat(const QString &name, int value)
{
    const int index = FormatCB->count();
    FormatCB->insertItem(index, name);
    // FormatCB_Click and the saved settings read this number back, so neither depends on the
    // entry's position or name.
    FormatCB->setItemData(index, value);
}

void Main::Private::SpeakBtn_Click()
{
    speakText(SpokenText::SelectionOrAll);
}

// Picks the text and its place in the box, asks control whether this click speaks, and only then
// replaces the state of the previous speech.
void Main::Private::speakText(SpokenText what)
{
    Maintxt->setFocus();
    QString text = Maintxt->toPlainText();
    qsizetype offset = 0;
    if (what == SpokenText::Clipboard) {
        text = QApplication::clipboard()->text();
        // A negative offset marks text that is not in the box, so StopBtn_Click keeps no reading
        // position for it.
        offset = -1;
    } else if (!chkSpFlagIsFilename->isChecked()) {
        // A file name in the box is spoken whole: it names what is read.
        const bool selection = what == SpokenText::SelectionOrAll && Maintxt->selectionEnd() > Maintxt->selectionStart();
        // In a 30-character text, a selection from 5 to 9 gives offset 5 and 4 characters. From
        // the caret at 10 it gives offset 10 and the remaining 20, even if something is selected.
        // Otherwise the whole text is read from 0.
        offset = what == SpokenText::FromCaret ? Maintxt->cursorPosition() : selection ? Maintxt->selectionStart() : 0;
        const qsizetype end = selection ? Maintxt->selectionEnd() : text.size();
        text = text.mid(offset, end - offset);
    }
    // For an empty text or any answer other than Speak, control has dealt with the click, and the
    // offset and edits of a speech under way must stay as they are.
    if (control.SpeakClicked(text.isEmpty()) != SpeechControl::SpeakAction::Speak)
        return;
    // Set before the voice starts, because its word events give positions within the spoken text
    // and need this offset to find them in the box.
    spokenOffset = offset;
    spokenEdits.clear();
    trackingEdits = true;
    scrollToSpokenWord = true;
    try {
        Voice->Speak(text, control.SpeakFlags());
    } catch (const SpError &error) {
        log->AppendLog(QStringLiteral("Speak Error: "), error.description());
        // Told before the message is shown, so control no longer counts on a speech that did not
        // begin.
        control.SpeakFailed();
        showFailure(QStringLiteral("无法朗读。"), error.description());
    }
}

void Main::Private::forgetSpokenText()
{
    // -1 means no word has been spoken yet; StopBtn_Click tests for it before keeping a position.
    lastWordStart = lastWordEnd = -1;
    spokenOffset = 0;
    spokenEdits.clear();
    trackingEdits = false;
}

void Main::Private::StopBtn_Click()
{
    try {
        log->AppendLog(QStringLiteral("Stop"), {});
        // The purge flag drops what is being spoken and whatever is queued behind it.
        Voice->Speak(QString(), platform::SVSFPurgeBeforeSpeak);
        // Purging does not lift a pause, so when control says so the voice is resumed, or the next
        // speech would stay silent.
        if (control.StopResumes())
            Voice->Resume();
        control.Stopped();
        // The position is saved before forgetSpokenText resets it to -1. Clipboard text, with its
        // negative offset, is left out.
        if (spokenOffset >= 0 && lastWordStart >= 0)
            rememberReadingPosition(lastWordStart);
        forgetSpokenText();
    } catch (const SpError &error) {
        log->AppendLog(QStringLiteral("Speak Error: "), error.description());
    }
}

void Main::Private::PauseBtn_Click()
{
    // PauseClicked only names the action; PauseDone records it once the voice call has returned
    // without an error.
    const SpeechControl::PauseAction action = control.PauseClicked();
    try {
        if (action == SpeechControl::PauseAction::Pause) {
            log->AppendLog(QStringLiteral("Pause"), {});
            Voice->Pause();
        } else {
            log->AppendLog(QStringLiteral("Resume"), {});
            Voice->Resume();
        }
        control.PauseDone(action);
    } catch (const SpError &error) {
        // The voice kept its state, so the buttons keep theirs.
        log->AppendLog(QStringLiteral("Speak Error: "), error.description());
    }
}

void Main::Private::VoiceCB_Click()
{
    try {
        // The list was filled in the order of GetVoices, so its index is also the index of the
        // token.
        Voice->setVoice(Voice->GetVoices().Item(VoiceCB->currentIndex()));
    } catch (const SpError &error) {
        log->AppendLog(QStringLiteral("Set voice error: "), error.description());
    }
}

void Main::Private::RateSldr_Change()
{
    try {
        Voice->setRate(RateSldr->value());
    } catch (const SpError &error) {
        log->AppendLog(QStringLiteral("Set rate error: "), error.description());
    }
}

void Main::Private::VolumeSldr_Change()
{
    try {
        Voice->setVolume(VolumeSldr->value());
    } catch (const SpError &error) {
        log->AppendLog(QStringLiteral("Set volume error: "), error.description());
    }
}

void Main::Private::FormatCB_Click()
{
    try {
        // With this off, the voice keeps the format of the stream it is given instead of changing
        // it to suit the engine.
        Voice->setAllowAudioOutputFormatChangesOnNextSet(false);
        const std::shared_ptr<platform::SpBaseStream> stream = Voice->AudioOutputStream();
        // Thrown to the catch below, so a missing stream is logged in the same way as an error
        // from the voice.
        if (!stream)
            throw SpError(
                platform::SpErrorCode::NoAudioDevice, QStringLiteral("No audio output stream is set."));
        stream->Format().setType(FormatCB->currentData().toInt());
        // The changed stream is handed back to the voice so that it speaks in the new format.
        Voice->setAudioOutputStream(stream);
    } catch (const SpError &error) {
        log->AppendLog(QStringLiteral("Set format error: "), error.description());
    }
}

void Main::Private::AudioOutputCB_Change()
{
    const int index = AudioOutputCB->ListIndex();
    // -1 means nothing is selected. A repeated Change for the same entry stops here, so the output
    // is not set again.
    if (index < 0 || index == appliedOutputIndex)
        return;
    appliedOutputIndex = index;
    SelectAudioOutput();
}

// False when the output could not be set; the failure is logged.
bool Main::Private::SelectAudioOutput()
{
    try {
        Voice->setAudioOutput(Voice->GetAudioOutputs().Item(AudioOutputCB->ListIndex()));
    } catch (const SpError &error) {
        log->AppendLog(QStringLiteral("Set audio output error: "), error.description());
        return false;
    }
    // The format belongs to the stream, and another output brings another stream, so the chosen
    // format is applied again. A failure there is logged by FormatCB_Click and does not alter the
    // result here.
    FormatCB_Click();
    return true;
}

} // namespace reader
