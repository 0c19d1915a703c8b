#include "MessageBox.h"

namespace platform {

namespace {
MessageBoxAnswerer &answerer()
{
    static MessageBoxAnswerer instance;
    return instance;
}
} // namespace

QMessageBox::StandardButton messageBox(const MessageBoxRequest &request)
{
    if (answerer())
        return answerer()(request);
    QMessageBox box(request.icon, request.title, request.text, request.buttons, request.parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void setMessageBoxAnswerer(MessageBoxAnswerer next)
{
    answerer() = std::move(next);
}

} // namespace platform
