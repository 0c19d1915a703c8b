#pragma once

#include <QMessageBox>

namespace platform {

// The system message box. Tests answer it the way a person would, with setNextAnswer.
class MessageBox
{
public:
    static QMessageBox::StandardButton show(QWidget *parent, QMessageBox::Icon icon, const QString &title,
        const QString &text, QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    // The next box is not shown: it records what it would have shown and returns this answer.
    static void setNextAnswer(QMessageBox::StandardButton answer);

    struct Shown
    {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
    };
    // Boxes answered through setNextAnswer since the last call, oldest first.
    static QList<Shown> takeShown();
};

} // namespace platform
