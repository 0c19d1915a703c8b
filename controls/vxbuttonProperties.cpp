// The button's properties whose writes only redraw.

#include "vxbuttonPrivate.h"

#include <algorithm>

namespace controls {
namespace {

// Opacities are 8-bit values.
int opacity(int value)
{
    // 300 becomes 255 and -5 becomes 0; values between the limits pass unchanged.
    return std::clamp(value, 0, 255);
}

} // namespace

platform::OLE_COLOR vxbutton::ForeColor() const
{
    // Returned as it was stored, with no translation to a screen colour.
    return d->props.ForeColor;
}
void vxbutton::setForeColor(platform::OLE_COLOR value)
{
    // Stored before Redraw is called, the order the setters below keep, so that a repaint works
    // from the new value.
    d->props.ForeColor = value;
    d->Redraw();
}
platform::OLE_COLOR vxbutton::ForeColorHover() const
{
    return d->props.ForeColorHover;
}
void vxbutton::setForeColorHover(platform::OLE_COLOR value)
{
    // Kept apart from ForeColor: setting one colour leaves the other as it is.
    d->props.ForeColorHover = value;
    d->Redraw();
}
bool vxbutton::ShowFocusRect() const
{
    return d->props.ShowFocusRect;
}
void vxbutton::setShowFocusRect(bool value)
{
    // Changes the setting alone; hasFocus and keyboardFocus go on following the focus events.
    d->props.ShowFocusRect = value;
    d->Redraw();
}
int vxbutton::Mode() const
{
    return d->props.Mode;
}
void vxbutton::setMode(int value)
{
    // Value and the neighbouring buttons are left alone. A button that enters mode 2 with Value
    // set clears its group only when it is next selected. The input code treats a mode other than
    // 1 or 2 as a plain push button.
    d->props.Mode = value;
    d->Redraw();
}
QImage vxbutton::PictureNormal() const
{
    return d->props.PictureNormal;
}
void vxbutton::setPictureNormal(const QImage &value)
{
    // QImage shares its pixels until one side writes, so this copy is cheap and later edits to the
    // caller's image do not reach the button.
    d->props.PictureNormal = value;
    d->Redraw();
}
QImage vxbutton::PictureHot() const
{
    return d->props.PictureHot;
}
void vxbutton::setPictureHot(const QImage &value)
{
    // The three pictures are stored separately; setting the normal one does not fill in this one
    // or the pressed one.
    d->props.PictureHot = value;
    d->Redraw();
}
QImage vxbutton::PictureDown() const
{
    return d->props.PictureDown;
}
void vxbutton::setPictureDown(const QImage &value)
{
    d->props.PictureDown = value;
    d->Redraw();
}
int vxbutton::PictureAlign() const
{
    return d->props.PictureAlign;
}
void vxbutton::setPictureAlign(int value)
{
    // The number is stored as given; only the two opacities are limited on the way in.
    d->props.PictureAlign = value;
    d->Redraw();
}
int vxbutton::PictureEffectOnOver() const
{
    return d->props.PictureEffectOnOver;
}
void vxbutton::setPictureEffectOnOver(int value)
{
    d->props.PictureEffectOnOver = value;
    d->Redraw();
}
int vxbutton::PictureEffectOnDown() const
{
    return d->props.PictureEffectOnDown;
}
void vxbutton::setPictureEffectOnDown(int value)
{
    d->props.PictureEffectOnDown = value;
    d->Redraw();
}
bool vxbutton::PicturePushOnHover() const
{
    return d->props.PicturePushOnHover;
}
void vxbutton::setPicturePushOnHover(bool value)
{
    d->props.PicturePushOnHover = value;
    d->Redraw();
}
bool vxbutton::PictureShadow() const
{
    return d->props.PictureShadow;
}
void vxbutton::setPictureShadow(bool value)
{
    d->props.PictureShadow = value;
    d->Redraw();
}
int vxbutton::PictureOpacity() const
{
    return d->props.PictureOpacity;
}
void vxbutton::setPictureOpacity(int value)
{
    // Limited on writing, so the getter may differ from what was passed: after 300 it returns 255.
    d->props.PictureOpacity = opacity(value);
    d->Redraw();
}
int vxbutton::PictureOpacityOnOver() const
{
    return d->props.PictureOpacityOnOver;
}
void vxbutton::setPictureOpacityOnOver(int value)
{
    // Has the same limits as PictureOpacity but is a value of its own, not a factor applied to it
    // here.
    d->props.PictureOpacityOnOver = opacity(value);
    d->Redraw();
}
int vxbutton::DisabledPictureMode() const
{
    return d->props.DisabledPictureMode;
}
void vxbutton::setDisabledPictureMode(int value)
{
    d->props.DisabledPictureMode = value;
    d->Redraw();
}
int vxbutton::CaptionEffects() const
{
    return d->props.CaptionEffects;
}
void vxbutton::setCaptionEffects(int value)
{
    d->props.CaptionEffects = value;
    d->Redraw();
}
bool vxbutton::UseMaskColor() const
{
    return d->props.UseMaskColor;
}
void vxbutton::setUseMaskColor(bool value)
{
    // Switching the mask off keeps MaskColor, so switching it on again brings back the same
    // colour.
    d->props.UseMaskColor = value;
    d->Redraw();
}
platform::OLE_COLOR vxbutton::MaskColor() const
{
    return d->props.MaskColor;
}
void vxbutton::setMaskColor(platform::OLE_COLOR value)
{
    d->props.MaskColor = value;
    d->Redraw();
}
int vxbutton::CaptionAlign() const
{
    return d->props.CaptionAlign;
}
void vxbutton::setCaptionAlign(int value)
{
    d->props.CaptionAlign = value;
    d->Redraw();
}
int vxbutton::TooltipType() const
{
    return d->props.TooltipType;
}
void vxbutton::setTooltipType(int value)
{
    // ShowTooltip makes a balloon for 1 and a plain tooltip for other values. One already made
    // keeps its kind, as Redraw is the only call here.
    d->props.TooltipType = value;
    d->Redraw();
}
int vxbutton::TooltipIcon() const
{
    return d->props.TooltipIcon;
}
void vxbutton::setTooltipIcon(int value)
{
    d->props.TooltipIcon = value;
    d->Redraw();
}
QString vxbutton::TooltipTitle() const
{
    return d->props.TooltipTitle;
}
void vxbutton::setTooltipTitle(const QString &value)
{
    // Reaches the screen with the next tooltip, when ShowTooltip copies the title.
    d->props.TooltipTitle = value;
    d->Redraw();
}
platform::OLE_COLOR vxbutton::TooltipBackColor() const
{
    return d->props.TooltipBackColor;
}
void vxbutton::setTooltipBackColor(platform::OLE_COLOR value)
{
    // Setting 0 goes back to the tooltip's default colour, since ShowTooltip passes on only other
    // values.
    d->props.TooltipBackColor = value;
    d->Redraw();
}
bool vxbutton::RightToLeft() const
{
    return d->props.RightToLeft;
}
void vxbutton::setRightToLeft(bool value)
{
    // The direction is also handed to the next tooltip, so the two agree from then on.
    d->props.RightToLeft = value;
    d->Redraw();
}
int vxbutton::DropDownSymbol() const
{
    return d->props.DropDownSymbol;
}
void vxbutton::setDropDownSymbol(int value)
{
    d->props.DropDownSymbol = value;
    d->Redraw();
}
bool vxbutton::DropDownSeparator() const
{
    return d->props.DropDownSeparator;
}
void vxbutton::setDropDownSeparator(bool value)
{
    // Stored whatever DropDownSymbol holds; neither setter changes the other.
    d->props.DropDownSeparator = value;
    d->Redraw();
}
} // namespace controls
