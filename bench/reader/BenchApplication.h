#pragma once

#include <QApplication>
#include <functional>

// The application of the reader's benchmarks: a benchmark may watch every event as it is handed to
// its receiver and once the receiver has handled it, to time what the event loop does.
class BenchApplication : public QApplication
{
public:
    using QApplication::QApplication;

    enum class Stage { Before, After };
    using Watcher = std::function<void(QObject *receiver, QEvent::Type type, Stage stage)>;
    // One watcher at a time; an empty one stops watching.
    static void watch(Watcher watcher);

    bool notify(QObject *receiver, QEvent *event) override;
};
