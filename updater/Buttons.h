#pragma once

#include <QString>
#include <functional>

class QWidget;

class QRect;

namespace controls {
class vxbutton;
}

namespace updater {

// The window's push buttons: style 13 (the desktop's own push button, style 2 where the
// desktop has none), Tahoma 8.25 pt, no picture or caption effects, reacting to Click.
controls::vxbutton *makeButton(QWidget *parent, const char *name, const QString &caption,
    const QRect &geometry, std::function<void()> Click);

} // namespace updater
