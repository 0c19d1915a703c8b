#pragma once

#include <QObject>
#include <memory>

namespace platform {

// Ctrl+C (SIGINT), SIGTERM and SIGHUP become a Qt signal on the thread that made the watch, so
// that a program can take back what it was writing instead of ending in the middle of it. One
// watch at a time; the signals' former handling comes back with its end.
class InterruptWatch : public QObject
{
    Q_OBJECT

public:
    explicit InterruptWatch(QObject *parent = nullptr);
    ~InterruptWatch() override;

    // The signal that came, 0 before any did: a program that ends for it exits with 128 + it.
    int received() const { return m_received; }

Q_SIGNALS:
    void interrupted(int signal);

private:
    struct Private;
    std::unique_ptr<Private> d;
    int m_received = 0;
};

// Whether standard error goes to a terminal, where a progress line can be drawn again in place.
bool standardErrorIsTerminal();

} // namespace platform
