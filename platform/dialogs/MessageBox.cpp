#include "MessageBox.h"

namespace platform {

namespace {
QList<QMessageBox::StandardButton> nextAnswers;
QList<MessageBox::Shown> shown;
} // namespace

QMessageBox::StandardButton MessageBox::show(QWidget *parent, QMessageBox::Icon icon, const QString &title,
    const QString &text, QMessageBox::StandardButtons buttons)
{
    if (!nextAnswers.isEmpty()) {
        shown.append({ icon, title, text });
        return nextAnswers.takeFirst();
    }
    QMessageBox box(icon, title, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBox::setNextAnswer(QMessageBox::StandardButton answer)
{
    nextAnswers.append(answer);
}

QList<MessageBox::Shown> MessageBox::takeShown()
{
    return std::exchange(shown, {});
}

} // namespace platform
