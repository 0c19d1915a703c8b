#pragma once

#include <FrameDrawing.h>
#include <OleColor.h>
#include <QImage>
#include <string>

// A pixel of a picture as a plain colour, and a colour as six hexadecimal digits for messages.
inline controls::Colour at(const QImage &image, int x, int y)
{
    return platform::fromQColor(image.pixelColor(x, y));
}

inline std::string hex(controls::Colour c)
{
    return QStringLiteral("%1").arg(c, 6, 16, QLatin1Char('0')).toStdString();
}
