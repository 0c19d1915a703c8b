// The flat looks and those built on the system edges: styles 0, 1, 4, 11 and 12.

#include "ButtonCanvas.h"
#include "ButtonColours.h"
#include "ButtonDrawing.h"

#include <qdrawutil.h>

namespace controls {
namespace {

constexpr Colour PressedGrey = 0x99A8AC;

QRect whole(const ButtonCanvas &c)
{
    return { 0, 0, c.W(), c.H() };
}

// The classic two-pixel raised or sunken edge.
void systemEdge(ButtonCanvas &c, const QRect &rect, bool sunken)
{
    // No fill brush is passed, so only the edge is painted and the background stays visible.
    qDrawWinButton(&c.dc, rect, c.scene.palette, sunken);
}

// The one-pixel raised edge.
void thinEdge(ButtonCanvas &c)
{
    qDrawShadePanel(&c.dc, whole(c), c.scene.palette, false, 1);
}

// Styles 0, 1, 11 and 12 mark the focus (or the default button) with a dotted rectangle.
void markFocus(ButtonCanvas &c)
{
    // Focus or default status counts only with showFocusRect on and the parent active. The
    // rectangle keeps the same distance from all four sides: an inset of 4 on an 80 by 24 button
    // gives 72 by 16.
    const ButtonFace &f = c.scene.face;
    if (!((f.hasFocus || f.isDefault) && f.showFocusRect && f.parentActive))
        return;
    const int inset = traitsOf(f.style).focusInset;
    DrawFocusRect(c, QRect(inset, inset, c.W() - 2 * inset, c.H() - 2 * inset));
    // A default button in style 0 also gets a black outline, with the raised edge redrawn one
    // pixel further in. This paints over the edge from drawClassic, so it has to come later.
    if (f.style == 0 && f.isDefault && c.state() != FaceState::Pressed) {
        FrameBox(c.dc, 0, 0, c.W(), c.H(), Black);
        systemEdge(c, whole(c).adjusted(1, 1, -1, -1), false);
    }
}

// Style 4's frame for the colour scheme.
Colour schemeFrame(int scheme, Colour back)
{
    constexpr Colour Frames[] = { 0xC56A31, 0x3C8C3C, 0x808080 };
    // The range check keeps other scheme numbers out of the array; they get a shade derived from
    // the back colour.
    return scheme >= 0 && scheme < 3 ? Frames[scheme] : ShiftColor(back, -0.4);
}

} // namespace

void drawClassic(ButtonCanvas &c)
{
    FillBox(c.dc, c.back(), whole(c));
    // Pressed shows two flat frames instead of a sunken system edge.
    if (c.state() == FaceState::Pressed) {
        FrameBox(c.dc, 0, 0, c.W(), c.H(), Black);
        FrameBox(c.dc, 1, 1, c.W() - 2, c.H() - 2, PressedGrey);
    } else {
        systemEdge(c, whole(c), false);
    }
    LayoutCaption(c);
    markFocus(c);
}

void drawFlat(ButtonCanvas &c)
{
    FillBox(c.dc, c.back(), whole(c));
    if (c.state() == FaceState::Pressed) {
        FrameBox(c.dc, 0, 0, c.W(), c.H(), c.scene.face.grayText);
        FrameBox(c.dc, 1, 1, c.W() - 2, c.H() - 2, White);
    } else {
        thinEdge(c);
    }
    LayoutCaption(c);
    markFocus(c);
}

// Normal and disabled get a plain fill without a frame, and this look does not call markFocus. The
// scheme affects only the frame; the fill comes from the back colour.
void drawFlatShaded(ButtonCanvas &c)
{
    const Colour B = c.back();
    switch (c.state()) {
    case FaceState::Hot:
    case FaceState::Pressed:
        FillBox(c.dc, ShiftColor(B, c.state() == FaceState::Hot ? 0.03 : -0.08), whole(c));
        FrameBox(c.dc, 0, 0, c.W(), c.H(), schemeFrame(c.scene.face.scheme, B));
        break;
    default:
        FillBox(c.dc, B, whole(c));
        break;
    }
    LayoutCaption(c);
}

void drawRaisedOnHover(ButtonCanvas &c)
{
    FillBox(c.dc, c.back(), whole(c));
    // The last argument is true only when pressed, so hot raises the edge and pressed sinks it.
    if (c.state() == FaceState::Hot || c.state() == FaceState::Pressed)
        systemEdge(c, whole(c), c.state() == FaceState::Pressed);
    LayoutCaption(c);
    markFocus(c);
}

void drawThinOnHover(ButtonCanvas &c)
{
    FillBox(c.dc, c.back(), whole(c));
    if (c.state() == FaceState::Hot)
        thinEdge(c);
    else if (c.state() == FaceState::Pressed)
        FrameBox(c.dc, 0, 0, c.W(), c.H(), platform::fromQColor(c.scene.palette.color(QPalette::Dark)));
    LayoutCaption(c);
    markFocus(c);
}

} // namespace controls
