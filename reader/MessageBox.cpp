/*
 * Sends each request either to an installed answerer or to a real modal box.
 */
#include "MessageBox.h"

namespace reader {

namespace {
MessageBox::Answerer &answerer()
{
    // Being local to the function, the instance is built on first use, before anything can call or
    // replace it.
    static MessageBox::Answerer instance;
    return instance;
}
} // namespace

QMessageBox::StandardButton MessageBox::show(QWidget *parent, const MessageBoxRequest &request)
{
    if (answerer())
        return answerer()(request);
    QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

void MessageBox::setAnswerer(Answerer replacement)
{
    answerer() = std::move(replacement);
}

} // namespace reader
