#include "LoopGaps.h"

#include <QCoreApplication>

bool runUntil(const std::function<bool()> &done, int msTimeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > msTimeout)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}
