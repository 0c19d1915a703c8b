#pragma once

#include "Main.h"

#include <QTest>
#include <functional>

// Finds a control of the reader window by its name.
template <typename Control> Control *control(const QWidget &window, const char *name)
{
    auto *found = window.findChild<Control *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Lets the event loop run until the condition holds; false after the time-out.
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 15000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}
