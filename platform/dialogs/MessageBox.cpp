#include "MessageBox.h"

#include <QApplication>
#include <QKeyEvent>

namespace platform {

namespace {
// A key already down when the box opens goes on repeating into it: Enter held on a button would
// answer the question it asked. Only a new press answers.
class HeldKeys : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        return (type == QEvent::KeyPress || type == QEvent::ShortcutOverride)
            && static_cast<QKeyEvent *>(event)->isAutoRepeat();
    }
};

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
    HeldKeys heldKeys;
    qApp->installEventFilter(&heldKeys);
    const int answer = box.exec();
    qApp->removeEventFilter(&heldKeys);
    return static_cast<QMessageBox::StandardButton>(answer);
}

void setMessageBoxAnswerer(MessageBoxAnswerer next)
{
    answerer() = std::move(next);
}

} // namespace platform
