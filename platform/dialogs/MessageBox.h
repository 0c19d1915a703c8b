#pragma once

#include <QMessageBox>
#include <functional>

namespace platform {

struct MessageBoxRequest
{
    QWidget *parent = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// Shows a modal message box and returns the button that closed it.
QMessageBox::StandardButton messageBox(const MessageBoxRequest &request);

// What a person does with the box: while an answerer is set, boxes go to it instead of the
// screen, and its answer is the button pressed. An empty answerer restores real boxes.
using MessageBoxAnswerer = std::function<QMessageBox::StandardButton(const MessageBoxRequest &)>;
void setMessageBoxAnswerer(MessageBoxAnswerer answerer);

} // namespace platform
