#include "Desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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

} // namespace platform

#include <QColor>
#include <QPalette>

namespace platform {

QString desktopColorSchemeName()
{
    const QColor accent = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    const int hue = accent.hsvHue();
    if (accent.hsvSaturation() < 48 || hue < 0)
        return QStringLiteral("Metallic");
    if (hue >= 180 && hue <= 260)
        return QStringLiteral("NormalColor");
    if (hue >= 45 && hue < 170)
        return QStringLiteral("HomeStead");
    return QStringLiteral("Hue%1").arg(hue);
}

} // namespace platform
