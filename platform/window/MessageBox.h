#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

enum class MessageIcon { None, Information, Warning, Critical };

struct MessageBoxRequest
{
    QWidget *parent = nullptr;
    MessageIcon icon = MessageIcon::None;
    QString title;
    QString text;
};

// Shows a modal message box with an OK button.
void messageBox(const MessageBoxRequest &request);

// What a person does with the box: while an answerer is set, boxes go to it instead of the
// screen (tests read the box and "press OK" by returning).
using MessageBoxAnswerer = std::function<void(const MessageBoxRequest &)>;
void setMessageBoxAnswerer(MessageBoxAnswerer answerer);

} // namespace platform
