#pragma once

#include <QMessageBox>
#include <functional>

namespace reader {

// What a message box asks of the person in front of it.
struct MessageBoxRequest
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// Every message box of the reader goes through here, so tests can play the person who answers it.
class MessageBox
{
public:
    using Answerer = std::function<QMessageBox::StandardButton(const MessageBoxRequest &)>;

    // Shows the box modally and returns the button that closed it.
    static QMessageBox::StandardButton show(QWidget *parent, const MessageBoxRequest &request);

    // Replaces the person; an empty answerer restores real boxes.
    static void setAnswerer(Answerer answerer);
};

} // namespace reader
