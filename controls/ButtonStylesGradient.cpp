// The gradient looks: styles 2, 5, 8, 9 and 10.

#include "ButtonCanvas.h"
#include "ButtonColours.h"
#include "ButtonDrawing.h"

namespace controls {
namespace {

// Paints a two-pixel ring just inside the outermost pixels, which are left for the frame. At W =
// 80 the sides fall on columns 1 and 78 (outer) and 2 and 77 (inner). The outer side starts at row
// 2 and the top line at column 2, so pixel 1,1 stays bare and the ring looks rounded.
void drawRim(ButtonCanvas &c, const Rim &rim)
{
    const int W = c.W();
    const int H = c.H();
    for (const int x : { 1, W - 2 })
        APILineEx(c.dc, x, 2, x, H - 2, rim.sideOuter);
    for (const int x : { 2, W - 3 })
        APILineEx(c.dc, x, 3, x, H - 3, rim.sideInner);
    APILineEx(c.dc, 2, 1, W - 2, 1, rim.topOuter);
    APILineEx(c.dc, 2, 2, W - 2, 2, rim.topInner);
    APILineEx(c.dc, 2, H - 3, W - 2, H - 3, rim.bottomInner);
    APILineEx(c.dc, 2, H - 2, W - 2, H - 2, rim.bottomOuter);
}

// Two gradients, the upper one over `split` rows.
void twoPart(ButtonCanvas &c, int split, Colour topFrom, Colour topTo, Colour bottomFrom, Colour bottomTo)
{
    GradientFill(c.dc, 0, 0, c.W(), split, topFrom, topTo, TopToBottom);
    // The lower part takes the remaining rows, so an odd height leaves no gap: 25 split at 12
    // gives 12 and 13.
    GradientFill(c.dc, 0, split, c.W(), c.H() - split, bottomFrom, bottomTo, TopToBottom);
}

} // namespace

void drawGlossy(ButtonCanvas &c)
{
    // The state's numeric value picks the row, so the order of FaceState and of Style10Shades must
    // stay in step.
    const GlossyShades &s = Style10Shades[static_cast<int>(c.state())];
    const Colour B = c.back();
    // This fill stays visible in row 5, between the band in rows 0 to 4 and the body from row 6.
    FillBox(c.dc, ShiftColor(B, s.fill), QRect(0, 0, c.W(), c.H()));
    GradientFill(c.dc, 0, 0, c.W(), 5, ShiftColor(AverageColor(B, White), s.band), B, TopToBottom);
    GradientFill(c.dc, 0, 6, c.W(), c.H() - 1, ShiftColor(B, s.bodyFrom),
        AverageColor(White, ShiftColor(B, s.bodyTo)), TopToBottom);
    LayoutCaption(c);
    FrameBox(c.dc, 0, 0, c.W(), c.H(), ShiftColor(B, s.frame));
    CornerPixels(c.dc, c.W(), c.H(), ShiftColor(B, s.corner));
}

void drawGradient(ButtonCanvas &c)
{
    const Colour B = c.back();
    const ButtonFace &face = c.scene.face;
    Colour frame = Style2Frame;
    switch (c.state()) {
    case FaceState::Disabled:
        FillBox(c.dc, B, QRect(0, 0, c.W(), c.H()));
        frame = Style2DisabledFrame;
        break;
    case FaceState::Pressed:
        GradientFill(c.dc, 0, 0, c.W(), c.H(), ShiftColor(B, -0.1), ShiftColor(B, 0.03), TopToBottom);
        break;
    default:
        if (face.scheme == 2)
            twoPart(c, c.H() / 2, ShiftColor(B, 0.06), B, ShiftColor(B, -0.04), ShiftColor(B, 0.02));
        else
            GradientFill(c.dc, 0, 0, c.W(), c.H(), ShiftColor(B, 0.07), ShiftColor(B, -0.02), TopToBottom);
        // Hot takes precedence over focus, so a focused button under the mouse shows the hot rim.
        // Pressed and disabled have their own branches and get no rim.
        if (c.state() == FaceState::Hot)
            drawRim(c, HotRim);
        else if ((face.hasFocus || face.isDefault) && face.parentActive)
            drawRim(c, face.scheme == 1 ? GreenRim : FocusRim);
        break;
    }
    LayoutCaption(c);
    FrameBox(c.dc, 0, 0, c.W(), c.H(), frame);
    // The corners are blended after the frame, which would otherwise paint over them.
    CornerPixels(c.dc, c.W(), c.H(), AverageColor(frame, B));
}

void drawTwoHalf(ButtonCanvas &c)
{
    const Colour B = c.back();
    // Colours hold blue in the high byte and red in the low one, so 0x800000 is dark blue.
    constexpr Colour Navy = 0x800000;
    // Hot and pressed keep this frame; disabled and normal replace it with a shade of the back
    // colour.
    Colour frame = Navy;
    switch (c.state()) {
    case FaceState::Hot:
        GradientFill(c.dc, 0, 0, c.W(), c.H(), 0xCCF4FF, 0x91D0FF, TopToBottom);
        break;
    case FaceState::Pressed:
        GradientFill(c.dc, 0, 0, c.W(), c.H(), 0x4E91FE, 0x8ED3FF, TopToBottom);
        break;
    case FaceState::Disabled:
        FillBox(c.dc, B, QRect(0, 0, c.W(), c.H()));
        frame = ShiftColor(B, -0.15);
        break;
    case FaceState::Normal:
        twoPart(c, c.H() / 2, ShiftColor(B, 0.08), B, ShiftColor(B, -0.06), ShiftColor(B, 0.04));
        frame = ShiftColor(B, -0.25);
        break;
    }
    LayoutCaption(c);
    FrameBox(c.dc, 0, 0, c.W(), c.H(), frame);
}

void drawOrange(ButtonCanvas &c)
{
    const Colour B = c.back();
    constexpr Colour Light = 0xA9D8FF;
    constexpr Colour Middle = 0x8ACCFF;
    constexpr Colour Deep = 0x6FC0FF;
    // Multiplying first loses less to rounding: a height of 24 gives 48 / 5 = 9 rows above, where
    // dividing first would give 8.
    const int split = c.H() * 2 / 5;
    switch (c.state()) {
    case FaceState::Hot:
        twoPart(c, split, Light, Middle, Deep, Light);
        break;
    case FaceState::Pressed:
        // Pressed is the hot look with Light and Deep exchanged.
        twoPart(c, split, Deep, Middle, Light, Deep);
        break;
    case FaceState::Disabled:
        FillBox(c.dc, B, QRect(0, 0, c.W(), c.H()));
        break;
    case FaceState::Normal:
        twoPart(c, split, ShiftColor(B, 0.12), ShiftColor(B, 0.04), B, ShiftColor(B, 0.1));
        break;
    }
    LayoutCaption(c);
    FrameBox(c.dc, 0, 0, c.W(), c.H(), ShiftColor(B, c.state() == FaceState::Disabled ? -0.2 : -0.34));
}

void drawWhiteGradient(ButtonCanvas &c)
{
    const Colour B = c.back();
    Colour inner = White;
    switch (c.state()) {
    case FaceState::Hot:
        GradientFill(c.dc, 0, 0, c.W(), c.H(), White, ShiftColor(B, -0.05), TopToBottom);
        break;
    case FaceState::Pressed:
        GradientFill(c.dc, 0, 0, c.W(), c.H(), B, White, TopToBottom);
        // The inner frame follows the top of the gradient, which here starts at the back colour
        // instead of white.
        inner = B;
        break;
    case FaceState::Disabled:
        FillBox(c.dc, B, QRect(0, 0, c.W(), c.H()));
        break;
    case FaceState::Normal:
        GradientFill(c.dc, 0, 0, c.W(), c.H(), White, B, TopToBottom);
        break;
    }
    // Painted before the caption so that it cannot cut into the text; the outer frame comes after
    // and covers whatever reaches the border.
    FrameBox(c.dc, 1, 1, c.W() - 2, c.H() - 2, inner);
    LayoutCaption(c);
    const Colour frame = ShiftColor(B, c.state() == FaceState::Disabled ? -0.1 : -0.2);
    FrameBox(c.dc, 0, 0, c.W(), c.H(), frame);
    CornerPixels(c.dc, c.W(), c.H(), AverageColor(frame, B));
}

} // namespace controls
