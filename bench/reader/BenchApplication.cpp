/*
 * Lets one installed watcher see each event just before and after QApplication delivers it;
 * without a watcher, events pass straight through.
 */
#include "BenchApplication.h"

namespace {

BenchApplication::Watcher &watcher()
{
    static BenchApplication::Watcher instance;
    return instance;
}

} // namespace

void BenchApplication::watch(Watcher watcher)
{
    ::watcher() = std::move(watcher);
}

bool BenchApplication::notify(QObject *receiver, QEvent *event)
{
    if (!watcher())
        return QApplication::notify(receiver, event);
    // Kept so the second call needn't read the event after its handling.
    const QEvent::Type type = event->type();
    watcher()(receiver, type, Stage::Before);
    const bool handled = QApplication::notify(receiver, event);
    watcher()(receiver, type, Stage::After);
    return handled;
}
