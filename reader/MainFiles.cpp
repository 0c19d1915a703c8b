#include "MainPrivate.h"
#include "SaveFormats.h"
#include "SaveProgress.h"
#include "SoundFileExport.h"
#include "SpVoice.h"
#include "TextFile.h"
#include "TextFileLoader.h"

#include <CommonDialog.h>
#include <MessageBox.h>
#include <QCheckBox>
#include <QComboBox>
#include <textbox/TextBox.h>
#include <textbox/TextContent.h>

namespace reader {

using platform::CommonDialog;
using platform::SpError;

namespace {

// The documents come after the text files' two entries, which stay first; the text entry stays
// preselected.
const QString TextFilter = QStringLiteral("All Files (*.*)|*.*|Text, XML Files (*.txt;*.xml)|*.txt;*.xml")
    + QStringLiteral("|文档 (*.pdf *.epub *.html *.htm *.docx *.odt)|*.pdf;*.epub;*.html;*.htm;*.docx;*.odt"
                     "|PDF 文档 (*.pdf)|*.pdf|EPUB 电子书 (*.epub)|*.epub|网页 (*.html *.htm)|*.html;*.htm"
                     "|Word 文档 (*.docx)|*.docx|OpenDocument 文本 (*.odt)|*.odt");
const QString WaveFilter = QStringLiteral("All Files (*.*)|*.*|Wave Files (*.wav)|*.wav");
// The compressed formats come after the wave filter's entries, which stay first.
const QString SaveFilter = WaveFilter + compressedAudioFilter();
constexpr quint32 OpenFlags = CommonDialog::OFNFileMustExist | CommonDialog::OFNPathMustExist;
constexpr quint32 SaveFlags
    = CommonDialog::OFNOverwritePrompt | CommonDialog::OFNPathMustExist | CommonDialog::OFNNoReadOnlyReturn;

// The initial folder is left alone: the dialog keeps it from its last use.
void configure(CommonDialog &dialog, const QString &title, const QString &filter, quint32 flags)
{
    dialog.DialogTitle = title;
    dialog.Filter = filter;
    dialog.FilterIndex = 2;
    dialog.Flags = flags;
}

} // namespace

QString Main::Private::GetDirectory() const
{
    try {
        platform::SpObjectTokenCategory category;
        category.SetId(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech"), false);
        // The stored value ends with its separator; none is added.
        return category.GetDataKey(0).GetStringValue(QStringLiteral("SDKPath"))
            + QStringLiteral("samples/common");
    } catch (const SpError &) {
        return {};
    }
}

void Main::Private::menuFileOpenText_Click()
{
    configure(*CommonDialog1, QStringLiteral("Open a Text File"), TextFilter, OpenFlags);
    const QString directory = GetDirectory();
    if (!directory.isEmpty())
        CommonDialog1->InitDir = directory;
    if (!CommonDialog1->ShowOpen())
        return;
    openTextFile(CommonDialog1->FileName);
}

void Main::Private::openTextFile(const QString &path)
{
    // A large file takes a while to read, decode or extract: the window goes on meanwhile.
    textLoader.load(
        [path](QString &error, std::stop_token stop) { return readTextOrDocument(path, error, std::move(stop)); },
        [this, path](std::optional<textbox::TextContent> &&text, const QString &error) {
            if (!text) {
                log->AppendLog(QStringLiteral("Open file: "), error);
                showFailure(openFailureHeadline(path) + QStringLiteral("。"), error);
                return;
            }
            Maintxt->setContent(std::move(*text));
            textFileOpened(path);
        });
}

void Main::Private::menuFileSpeakWave_Click()
{
    configure(*CommonDialog1, QStringLiteral("打开文件"), WaveFilter, OpenFlags);
    if (!CommonDialog1->ShowOpen())
        return;
    log->AppendLog(QStringLiteral("Speak .wav file"), {});
    // A text file still being read would replace the path.
    textLoader.abandon();
    WaveFileText = CommonDialog1->FileName;
    openedFile.clear();
    Maintxt->setPlainText(WaveFileText);
    chkSpFlagIsFilename->setChecked(true);
    SpeakBtn_Click();
}

// While the box still holds the wave file's path, Speak plays the file again. Once the text
// changes, the file-name flag goes as an uncheck would take it (its box lies out of sight), so
// typed text is spoken and saved again instead of being taken for a file name.
void Main::Private::Maintxt_Change()
{
    if (WaveFileText.isNull() || Maintxt->toPlainText() == WaveFileText)
        return;
    WaveFileText = QString();
    chkSpFlagIsFilename->setChecked(false);
}

void Main::Private::showFailure(const QString &headline, const QString &reason)
{
    // The log lies outside the window: without the box the click would seem to do nothing.
    platform::messageBox({ q, QMessageBox::Warning, QStringLiteral("提示"),
        headline + QStringLiteral("\n") + reason, QMessageBox::Ok });
}

void Main::Private::menuFileSaveToWave_Click()
{
    // A paused voice holds back all later speech, so waiting for the file would never end.
    if (const QString reason = control.SaveRefusal(); !reason.isEmpty()) {
        log->AppendLog(QStringLiteral("Save to Wave file Error: "), reason);
        showFailure(QStringLiteral("朗读已暂停，无法保存为声音文件：请先继续或停止朗读。"), reason);
        return;
    }
    configure(*CommonDialog1, QStringLiteral("保存文件"), SaveFilter, SaveFlags);
    if (!CommonDialog1->ShowSave())
        return;

    const QString path = CommonDialog1->FileName;
    const platform::AudioFileType type = saveFileType(path, CommonDialog1->FilterIndex);
    // A wave file is saved alone; the subtitles need the text, which a file name does not give.
    const bool withSubtitles
        = type != platform::AudioFileType::Wave && !(control.SpeakFlags() & platform::SVSFIsFilename);
    std::optional<SoundFileExport> file;
    const std::shared_ptr<platform::SpBaseStream> previous = Voice->AudioOutputStream();
    bool onFile = false;
    bool cancelled = false;
    try {
        file.emplace(path, type, FormatCB->currentData().toInt());
        Voice->setAllowAudioOutputFormatChangesOnNextSet(false);
        Voice->setAudioOutputStream(file->stream());
        onFile = true;
        log->AppendLog(QStringLiteral("Save to .wav file"), {});
        const QString text = Maintxt->toPlainText();
        // The window goes on painting while the speech is written, and shows how far it is.
        SaveProgress progress(q, control.SpeakFlags() & platform::SVSFIsFilename ? 0 : text.size());
        file->speak(*Voice, text, control.SpeakFlags(), withSubtitles);
        cancelled = progress.waitUntil([&] {
            progress.written(file->written());
            return file->done(*Voice);
        });
        // Cancel ends the speech as Stop does; what was written stays in the file. A purged
        // stream raises no end, so the buttons go idle here.
        if (cancelled) {
            Voice->Speak(QString(), platform::SVSFPurgeBeforeSpeak);
            control.Stopped();
        }
        onFile = false;
        returnToDevice(previous);
        progress.runBeside([&file] { file->close(); });
    } catch (const SpError &error) {
        log->AppendLog(QStringLiteral("Save to Wave file Error: "), error.description());
        if (onFile)
            returnToDevice(previous);
        // What was written so far stays in the file, and the click handler lets nothing escape.
        if (file)
            file->closeAfterFailure();
        showFailure(QStringLiteral("保存声音文件失败。"), error.description());
        return;
    }
    // The subtitles cover what the file holds, also after a cancel.
    const QString subtitleError = withSubtitles ? file->saveSubtitles(path) : QString();
    if (!subtitleError.isEmpty()) {
        log->AppendLog(QStringLiteral("Save to Wave file Error: "), subtitleError);
        showFailure(QStringLiteral("字幕文件保存失败。"), subtitleError);
        return;
    }
    if (cancelled) {
        log->AppendLog(QStringLiteral("Save to .wav file cancelled"), {});
        return;
    }
    platform::messageBox({ q, QMessageBox::Information, QStringLiteral("提示"),
        QStringLiteral("文件保存成功!"), QMessageBox::Ok });
}

// The output selection puts the voice back on the chosen device. When that fails (no device at
// all) the voice goes back to the stream it had, never staying on the file that is being closed.
void Main::Private::returnToDevice(const std::shared_ptr<platform::SpBaseStream> &previous)
{
    if (SelectAudioOutput() || !previous)
        return;
    try {
        Voice->setAllowAudioOutputFormatChangesOnNextSet(false);
        Voice->setAudioOutputStream(previous);
    } catch (const SpError &error) {
        log->AppendLog(QStringLiteral("Set audio output error: "), error.description());
    }
}

} // namespace reader
