#pragma once

#include <MessageBox.h>
#include <QList>

// Answers every message box with OK and keeps what it showed.
class MessageBoxRecorder
{
public:
    MessageBoxRecorder()
    {
        platform::setMessageBoxAnswerer([this](const platform::MessageBoxRequest &box) {
            boxes.append(box);
            return QMessageBox::Ok;
        });
    }
    ~MessageBoxRecorder() { platform::setMessageBoxAnswerer({}); }
    MessageBoxRecorder(const MessageBoxRecorder &) = delete;
    MessageBoxRecorder &operator=(const MessageBoxRecorder &) = delete;

    QList<platform::MessageBoxRequest> boxes;
};
