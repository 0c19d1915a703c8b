#pragma once

#include <OleColor.h>
#include <QString>

namespace platform {
class IPropertyBag;
}

namespace controls {

// The frame's stored properties, as a newly placed frame has them.
struct FrameSettings
{
    int themeColor = 0;
    int style = 0;
    int backColorStyle = 0;
    int borderStyle = 1;
    bool closeButton = true;
    bool maxButton = true;
    bool minButton = true;
    int windowState = 0;
    platform::OLE_COLOR customBackColor = platform::systemColor(platform::COLOR_BTNFACE);
    platform::OLE_COLOR colorFrom = 0x404080;
    platform::OLE_COLOR colorTo = 0xC0E0FF;
    int iconSize = 16;
    bool changeAllBackgrounds = false;
    bool titleBarShadow = true;
    QString makerAddress = QStringLiteral("http://www.morlenta.com");

    // A missing key takes its absent value; values out of range are brought into it.
    void read(platform::IPropertyBag *stored);
    // Every value that differs from its absent value.
    void write(platform::IPropertyBag *bag) const;
};

} // namespace controls
