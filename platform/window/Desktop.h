#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace platform {

// The desktop work area (the screen without panels and docks) of the screen that shows
// the widget, or of the primary screen; in pixels.
QRect desktopWorkArea(const QWidget *widget = nullptr);
// The whole screen of the widget, or the primary screen; in pixels.
QRect screenRect(const QWidget *widget = nullptr);
// Whether the window system can minimize a window: not on an X display that no window
// manager runs on (nothing would hide the window or show it again).
bool windowSystemCanMinimize();
// Moves a window to the middle of its screen's work area.
void centreInWorkArea(QWidget *window);
// Moves a window into its screen's work area: wholly when it fits, else with its top left corner
// (and so its title bar and close button's row) inside.
void keepInWorkArea(QWidget *window);

} // namespace platform

namespace platform {

// The desktop's colour scheme under the names of the classic visual styles, judged from the
// accent (highlight) colour of the application palette: "NormalColor" for a blue accent,
// "Metallic" for a grey one, "HomeStead" for a green or olive one; the accent's hue in
// degrees as "Hue<n>" for any other.
QString desktopColorSchemeName();

} // namespace platform
