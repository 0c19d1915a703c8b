#pragma once

#include <OleColor.h>
#include <QImage>
#include <QString>

namespace platform {
class IPropertyBag;
}

namespace controls {

// The push button's stored properties. The initial values are those read when a key is
// missing, which are also the values not written. Font and Enabled are the widget's own.
struct ButtonProperties
{
    int ButtonStyle = 1;
    bool ShowFocusRect = false;
    platform::OLE_COLOR BackColor = platform::systemColor(platform::COLOR_BTNFACE);
    QString Caption = QStringLiteral("vxbutton");
    platform::OLE_COLOR ForeColor = platform::systemColor(platform::COLOR_BTNTEXT);
    platform::OLE_COLOR ForeColorHover = platform::systemColor(platform::COLOR_BTNTEXT);
    int Mode = 0;
    bool Value = false;
    int MousePointer = 0;
    bool HandPointer = false;
    QImage MouseIcon;
    QImage PictureNormal;
    QImage PictureHot;
    QImage PictureDown;
    int PictureAlign = 1;
    int PictureEffectOnOver = 1;
    int PictureEffectOnDown = 2;
    bool PicturePushOnHover = false;
    bool PictureShadow = false;
    int PictureOpacity = 255;
    int PictureOpacityOnOver = 255;
    int DisabledPictureMode = 0;
    int CaptionEffects = 0;
    bool UseMaskColor = true;
    platform::OLE_COLOR MaskColor = 0xE0E0E0;
    int CaptionAlign = 1;
    QString ToolTip;
    int TooltipType = 0;
    int TooltipIcon = 0;
    QString TooltipTitle;
    platform::OLE_COLOR TooltipBackColor = platform::systemColor(platform::COLOR_INFOBK);
    bool RightToLeft = false;
    int DropDownSymbol = 0;
    bool DropDownSeparator = false;
    int ColorScheme = 0;
};

// The absent caption when writing.
inline const QString WrittenCaptionAbsent = QStringLiteral("vxbutton1");

// A missing key reads as its absent value; so does a value that does not convert.
ButtonProperties ReadButtonProperties(platform::IPropertyBag *bag);
// Writes every property that differs from its absent value.
void WriteButtonProperties(platform::IPropertyBag *bag, const ButtonProperties &properties);

} // namespace controls
