/*
 * Turns three termination signals into a Qt signal by way of a pipe. onSignal writes the signal's
 * number to one end, and a socket notifier on the other end reads it in the event loop, records it
 * and emits interrupted. The pipe is shared by the whole process, so it must exist before the
 * handlers are installed and outlast them.
 */
#include "Interrupts.h"

#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::array<int, 3> Watched = { SIGINT, SIGTERM, SIGHUP };

// The handler may only write: the signal's number goes through a pipe to the watch's thread.
int signalPipe[2] = { -1, -1 };

void onSignal(int signal)
{
    // The handler can run between a failed call and its errno check, so write must not leave its
    // own error behind.
    const int saved = errno;
    const char number = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
    errno = saved;
}

} // namespace

struct InterruptWatch::Private
{
    std::array<struct sigaction, Watched.size()> former {};
    std::unique_ptr<QSocketNotifier> notifier;
};

InterruptWatch::InterruptWatch(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    d->notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    connect(d->notifier.get(), &QSocketNotifier::activated, this, [this] {
        char number = 0;
        // The pipe is non-blocking, so this loop ends once it is empty instead of hanging the
        // thread.
        while (::read(signalPipe[0], &number, 1) == 1) {
            m_received = number;
            Q_EMIT interrupted(number);
        }
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Watched.size(); ++i)
        ::sigaction(Watched[i], &action, &d->former[i]);
}

InterruptWatch::~InterruptWatch()
{
    if (!d->notifier)
        return;
    // The former handlers return before the pipe closes, or a late signal would write to a closed
    // descriptor.
    for (std::size_t i = 0; i < Watched.size(); ++i)
        ::sigaction(Watched[i], &d->former[i], nullptr);
    d->notifier.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

bool standardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

} // namespace platform
