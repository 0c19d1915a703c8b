#include "LoopGaps.h"

#include <QCoreApplication>
#include <QTimer>

bool runUntil(const std::function<bool()> &done, int msTimeout)
{
    QElapsedTimer clock;
    clock.start();
    // Wakes the loop to look at done() when nothing else happens.
    QTimer wake;
    wake.start(5);
    while (!done()) {
        if (clock.elapsed() > msTimeout)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}
