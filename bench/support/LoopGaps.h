#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <functional>

// The longest time the event loop of this thread went without running a timer that asks to run
// every millisecond: how long the window could not paint or take input.
class LoopGaps
{
public:
    LoopGaps()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        reset();
        m_timer.start(1);
    }

    void reset()
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
    }
    // Also counts the time since the timer last ran.
    double longestMs() const { return double(std::max(m_longest, m_clock.nsecsElapsed() - m_last)) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Runs the event loop until done() or the time-out; false on time-out.
bool runUntil(const std::function<bool()> &done, int msTimeout);
