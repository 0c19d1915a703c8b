/*
 * Shows a message either through a replaceable handler or as a Qt dialog, with both public
 * functions sharing one stored handler.
 */
#include "MessageBox.h"

#include <QMessageBox>

namespace platform {
namespace {

MessageBoxAnswerer &answerer()
{
    static MessageBoxAnswerer instance;
    return instance;
}

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void messageBox(const MessageBoxRequest &request)
{
    // An empty std::function tests false, so setting an empty one brings the dialog back, whose
    // exec blocks until it is closed.
    if (answerer()) {
        answerer()(request);
        return;
    }
    QMessageBox box(qtIcon(request.icon), request.title, request.text, QMessageBox::Ok, request.parent);
    box.exec();
}

void setMessageBoxAnswerer(MessageBoxAnswerer next)
{
    answerer() = std::move(next);
}

} // namespace platform
