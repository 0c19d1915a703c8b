/*
 * Changes the window flags and height of a host widget, touching the native window directly where
 * one exists.
 */
#include "HostWindow.h"

#include <QWidget>
#include <QWindow>

namespace controls {

void makeBorderless(QWidget &host)
{
    const Qt::WindowFlags flags = host.windowFlags();
    const Qt::WindowFlags wanted
        = (flags & (Qt::WindowType_Mask | Qt::WindowStaysOnTopHint)) | Qt::FramelessWindowHint;
    // Setting flags on a shown widget hides it, so matching flags are left alone.
    if (flags != wanted)
        host.setWindowFlags(wanted);
}

void setStaysOnTop(QWidget &host, bool value)
{
    Qt::WindowFlags flags = host.windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, value);
    QWindow *window = host.windowHandle();
    if (!window) {
        host.setWindowFlags(flags);
        return;
    }
    // The widget learns the flags without acting on them; the native window is told directly.
    host.overrideWindowFlags(flags);
    window->setFlags(flags);
}

void setHostHeight(QWidget &host, int height)
{
    // Equal limits mean a fixed height, which resize alone could not change.
    if (host.minimumHeight() == host.maximumHeight())
        host.setFixedHeight(height);
    else
        host.resize(host.width(), height);
}

} // namespace controls
