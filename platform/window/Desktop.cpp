/*
 * Answers questions about the desktop a window is on and places windows within it. Geometry comes
 * from the widget's screen, or else the primary one, and centring ends with the clamping of
 * keepInWorkArea. Window manager support is asked of the X server, the colour scheme of the
 * application palette.
 */
#include "Desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <xcb/xcb.h>

namespace platform {
namespace {

QScreen *screenOf(const QWidget *widget)
{
    QScreen *screen = widget ? widget->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

QRect desktopWorkArea(const QWidget *widget)
{
    QScreen *screen = screenOf(widget);
    return screen ? screen->availableGeometry() : QRect();
}

QRect screenRect(const QWidget *widget)
{
    QScreen *screen = screenOf(widget);
    return screen ? screen->geometry() : QRect();
}

namespace {

// The window a running window manager names on the root window (EWMH), or none.
xcb_window_t supportingWindowManager(xcb_connection_t *connection, xcb_window_t root)
{
    static constexpr char name[] = "_NET_SUPPORTING_WM_CHECK";
    // The 1 asks only for an existing atom, so none is created; XCB replies come from malloc,
    // hence free.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr),
        free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> property(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
        free);
    // An unset property still gets a reply, but with length zero, so the length is checked before
    // the value is read.
    if (!property || xcb_get_property_value_length(property.get()) < int(sizeof(xcb_window_t)))
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t *>(xcb_get_property_value(property.get()));
}

} // namespace

bool windowSystemCanMinimize()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return true;
    xcb_connection_t *connection = x11->connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen && supportingWindowManager(connection, screen->root) != XCB_WINDOW_NONE;
}

void centreInWorkArea(QWidget *window)
{
    QRect frame(QPoint(), window->size());
    frame.moveCenter(desktopWorkArea(window).center());
    window->move(frame.topLeft());
    // The centring used the size without the frame; this step measures with the frame included.
    keepInWorkArea(window);
}

void keepInWorkArea(QWidget *window)
{
    const QRect area = desktopWorkArea(window);
    const QSize size = window->frameGeometry().size();
    const auto into = [](int at, int length, int first, int room) {
        // With first 0 and room 1920, a window 800 long at 1500 moves to 1120, and one 2000 long
        // goes to 0. The fit test also keeps clamp's upper bound from falling below its lower one.
        return length <= room ? std::clamp(at, first, first + room - length) : first;
    };
    const QPoint at(into(window->x(), size.width(), area.left(), area.width()),
        into(window->y(), size.height(), area.top(), area.height()));
    if (at != window->pos())
        window->move(at);
}

} // namespace platform

#include <QColor>
#include <QPalette>

namespace platform {

QString desktopColorSchemeName()
{
    const QColor accent = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    const int hue = accent.hsvHue();
    // Qt gives hue -1 to colours without one, so pure greys end here.
    if (accent.hsvSaturation() < 48 || hue < 0)
        return QStringLiteral("Metallic");
    if (hue >= 180 && hue <= 260)
        return QStringLiteral("NormalColor");
    if (hue >= 45 && hue < 170)
        return QStringLiteral("HomeStead");
    // Hues outside both ranges arrive here: 30 gives "Hue30" and 175 gives "Hue175".
    return QStringLiteral("Hue%1").arg(hue);
}

} // namespace platform
