// What the window remembers between runs: applied after the start-up defaults, as a person's
// choices would be, and written back a moment after each change.
#include "MainPrivate.h"

#include <MessageBox.h>
#include <QComboBox>
#include <QFont>
#include <QSlider>
#include <XPCombo.h>
#include <textbox/TextBox.h>

namespace reader {

namespace {
// Changes that come together (a slider dragged, the start-up's own) are written once.
constexpr int SaveDelayMs = 300;

// Selects the entry holding this data. When no entry has it, findData gives -1 and the present
// selection stays.
void selectData(QComboBox *list, const QVariant &data)
{
    if (const int index = list->findData(data); index >= 0)
        list->setCurrentIndex(index);
}
} // namespace

// Restores saved values through the controls themselves, so the handlers connected to them pass
// each value on. The lists must be filled and the controls connected beforehand. Saving is
// switched on only at the end, so restoring does not itself cause a write.
void Main::Private::applySettings()
{
    QString problem;
    settings = readReaderSettings(problem);
    if (!problem.isEmpty())
        log->AppendLog(QStringLiteral("Settings Error: "), problem);
    if (!settings.voice.isEmpty())
        selectData(VoiceCB, settings.voice);
    RateSldr->setValue(settings.rate);
    VolumeSldr->setValue(settings.volume);
    selectData(FormatCB, settings.format);
    // The output is remembered by its description, not its index, so it is found again when the
    // order of the devices differs. With no saved output the loop does not run.
    for (int i = 0; !settings.output.isEmpty() && i < AudioOutputCB->ListCount(); ++i) {
        if (AudioOutputCB->GetItem(i) == settings.output)
            AudioOutputCB->setListIndex(i);
    }
    // An index past the end is ignored: a saved 5 in a list of 4 entries leaves the start-up
    // style.
    if (settings.style < CmbStyle->ListCount())
        CmbStyle->setListIndex(settings.style);
    if (settings.theme < ThemeColor->ListCount())
        ThemeColor->setListIndex(settings.theme);
    if (!settings.textFont.isEmpty()) {
        QFont font = Maintxt->font();
        font.fromString(settings.textFont);
        Maintxt->setFont(font);
    }
    if (!settings.textColor.isEmpty()) {
        QPalette colours = Maintxt->palette();
        colours.setColor(QPalette::Text, QColor(settings.textColor));
        Maintxt->setPalette(colours);
    }
    // trans_Click is the button's own action, so it is called only while the panel is still
    // closed.
    if (settings.translationPanel && TransPanelClosed == 1)
        trans_Click();

    saveTimer.setSingleShot(true);
    saveTimer.setInterval(SaveDelayMs);
    QObject::connect(&saveTimer, &QTimer::timeout, q, [this] { saveSettings(); });
    // From here on settingsChanged starts the timer; before this it does nothing.
    settingsApplied = true;
    const auto changed = [this] { settingsChanged(); };
    QObject::connect(VoiceCB, &QComboBox::currentIndexChanged, q, changed);
    QObject::connect(FormatCB, &QComboBox::currentIndexChanged, q, changed);
    QObject::connect(RateSldr, &QSlider::valueChanged, q, changed);
    QObject::connect(VolumeSldr, &QSlider::valueChanged, q, changed);
    for (controls::XPCombo *list : { AudioOutputCB, CmbStyle, ThemeColor })
        QObject::connect(list, &controls::XPCombo::Change, q, changed);
}

void Main::Private::settingsChanged()
{
    // Starting a running timer restarts it, so changes at 0, 100 and 200 ms give one write at
    // about 500 ms.
    if (settingsApplied)
        saveTimer.start();
}

void Main::Private::saveSettings()
{
    // Drops a pending timeout, so a direct call is not followed by a second write of the same
    // values.
    saveTimer.stop();
    // Until the saved values are applied, the controls hold start-up defaults, and writing them
    // would replace what was remembered.
    if (!settingsApplied)
        return;
    // The item data is the voice's token id, the same key applySettings searches for; the visible
    // text is only a display name.
    settings.voice = VoiceCB->currentData().toString();
    settings.rate = RateSldr->value();
    settings.volume = VolumeSldr->value();
    settings.format = FormatCB->currentData().toInt();
    settings.output = AudioOutputCB->GetItem(AudioOutputCB->ListIndex());
    settings.style = CmbStyle->ListIndex();
    settings.theme = ThemeColor->ListIndex();
    settings.textFont = Maintxt->font().toString();
    settings.textColor = Maintxt->palette().color(QPalette::Text).name();
    settings.translationPanel = TransPanelClosed == 0;
    QString error;
    if (!writeReaderSettings(settings, error) && !settingsWriteFailed) {
        // Said once: the reader works on without them.
        settingsWriteFailed = true;
        log->AppendLog(QStringLiteral("Settings Error: "), readerSettingsPath() + QStringLiteral(" is not written: ") + error);
    }
}

void Main::Private::rememberReadingPosition(qsizetype position)
{
    // Positions are kept by file path, so text that came from no file has nowhere to store one.
    if (openedFile.isEmpty())
        return;
    settings.setPosition(openedFile, position);
    settingsChanged();
}

// Call this after the text is in Maintxt, because the remembered position is checked against the
// box's present length.
void Main::Private::textFileOpened(const QString &path)
{
    openedFile = path;
    settings.lastFile = path;
    settingsChanged();
    const std::optional<qsizetype> position = settings.positionIn(path);
    // Only a place strictly inside the text is offered: with 100 characters, 1 to 99 qualify,
    // while 0 or 100 leave nothing to continue.
    if (!position || *position <= 0 || *position >= Maintxt->textLength())
        return;
    const QMessageBox::StandardButton answer = platform::messageBox({ q, QMessageBox::Question,
        QStringLiteral("提示"), QStringLiteral("从上次位置继续朗读？"), QMessageBox::Yes | QMessageBox::No });
    if (answer != QMessageBox::Yes)
        return;
    // An empty selection just places the caret, which is where speakFromCaret begins.
    Maintxt->setSelection(*position, *position);
    speakFromCaret();
}

} // namespace reader
