#pragma once

#include <QString>
#include <functional>

class QRect;
class QWidget;

namespace updater {

// The window's push buttons: button style 13 (the desktop's own push button, style 2 where
// the desktop has none), Tahoma 8.25 pt, reacting to Click.
QWidget *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry,
    std::function<void()> Click);

} // namespace updater
