#include "CommonDialog.h"

#include "FilterList.h"
#include "MessageBox.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>

namespace platform {

namespace {
QList<CommonDialog::Answer> nextAnswers;
QList<CommonDialog::Request> requests;

// Takes the seam's answer for a request, or returns false when a real dialog must be shown.
bool answerFromSeam(const CommonDialog::Request &request, CommonDialog::Answer &answer)
{
    if (nextAnswers.isEmpty())
        return false;
    requests.append(request);
    answer = nextAnswers.takeFirst();
    return true;
}
// The 1-based entry of the chosen filter, 0 when unknown. With the details hidden Qt names it by
// its description alone.
int filterEntry(const QStringList &filters, const QString &chosen)
{
    for (qsizetype i = 0; i < filters.size(); ++i)
        if (filters[i] == chosen || filters[i].startsWith(chosen + u" ("))
            return int(i) + 1;
    return 0;
}
} // namespace

void CommonDialog::setNextAnswer(const Answer &answer)
{
    nextAnswers.append(answer);
}

QList<CommonDialog::Request> CommonDialog::takeRequests()
{
    return std::exchange(requests, {});
}

bool CommonDialog::ShowOpen()
{
    return showFile(Kind::Open);
}

bool CommonDialog::ShowSave()
{
    return showFile(Kind::Save);
}

bool CommonDialog::showFile(Kind kind)
{
    const QStringList filters = qtNameFilters(Filter);
    const QString selected
        = FilterIndex >= 1 && FilterIndex <= filters.size() ? filters[FilterIndex - 1] : QString();
    const Request request { kind, DialogTitle, filters, selected, InitDir, Flags };

    Answer answer;
    if (!answerFromSeam(request, answer)) {
        QFileDialog dialog(m_parent, DialogTitle, InitDir);
        // We ask the overwrite question ourselves so that it goes through the same seam.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // The descriptions carry their patterns already ("Wave Files (*.wav)"): each is shown once.
        // Set before the filters: changing it fills the list anew and selects its first entry.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters(filters);
        if (!selected.isEmpty())
            dialog.selectNameFilter(selected);
        if (kind == Kind::Save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
        } else {
            dialog.setFileMode((Flags & OFNFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        }
        answer.accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
        if (answer.accepted) {
            answer.fileName = dialog.selectedFiles().constFirst();
            answer.filterIndex = filterEntry(filters, dialog.selectedNameFilter());
        }
    }
    if (!answer.accepted)
        return false;

    const QFileInfo chosen(answer.fileName);
    if ((Flags & OFNFileMustExist) && !chosen.isFile())
        return false;
    if ((Flags & OFNPathMustExist) && !chosen.absoluteDir().exists())
        return false;
    if (kind == Kind::Save && (Flags & OFNNoReadOnlyReturn) && chosen.exists() && !chosen.isWritable())
        return false;
    if (kind == Kind::Save && (Flags & OFNOverwritePrompt) && chosen.exists()
        && !confirmOverwrite(answer.fileName))
        return false;

    FileName = answer.fileName;
    if (answer.filterIndex >= 1 && answer.filterIndex <= filters.size())
        FilterIndex = answer.filterIndex;
    return true;
}

bool CommonDialog::confirmOverwrite(const QString &fileName) const
{
    const QString text = QFileInfo(fileName).fileName() + QStringLiteral(" 已存在。\n要替换它吗？");
    return messageBox(
               { m_parent, QMessageBox::Warning, DialogTitle, text, QMessageBox::Yes | QMessageBox::No })
        == QMessageBox::Yes;
}

bool CommonDialog::ShowColor()
{
    Answer answer;
    // The colour and font dialogs keep their own titles: DialogTitle belongs to the file dialogs.
    if (!answerFromSeam({ Kind::Color, {}, {}, {}, {}, Flags }, answer)) {
        const QColor chosen = QColorDialog::getColor(Color.isValid() ? Color : Qt::black, m_parent);
        answer.accepted = chosen.isValid();
        answer.color = chosen;
    }
    if (!answer.accepted)
        return false;
    Color = answer.color;
    return true;
}

bool CommonDialog::ShowFont()
{
    Answer answer;
    if (!answerFromSeam({ Kind::Font, {}, {}, {}, {}, Flags }, answer)) {
        bool ok = false;
        answer.font = QFontDialog::getFont(&ok, Font, m_parent);
        answer.accepted = ok;
    }
    if (!answer.accepted)
        return false;
    Font = answer.font;
    return true;
}

} // namespace platform
