// The looks that stay flat until hot, and the desktop's own button: styles 3, 6, 7 and 13.

#include "ButtonCanvas.h"
#include "ButtonColours.h"
#include "ButtonDrawing.h"

#include <QStyle>
#include <QStyleOptionButton>

namespace controls {
namespace {

QRect whole(const ButtonCanvas &c)
{
    return { 0, 0, c.W(), c.H() };
}

// The corners must follow the frame, since FrameBox covers the same pixels. Averaging the frame
// with the back colour softens them.
void framed(ButtonCanvas &c, Colour frame)
{
    FrameBox(c.dc, 0, 0, c.W(), c.H(), frame);
    CornerPixels(c.dc, c.W(), c.H(), AverageColor(frame, c.back()));
}

} // namespace

void drawHotBlue(ButtonCanvas &c)
{
    constexpr Colour Blue = 0xA77532;
    switch (c.state()) {
    case FaceState::Hot:
        GradientFill(c.dc, 0, 0, c.W(), c.H(), 0xFEF4EA, 0xF7DCC4, TopToBottom);
        // Two mirrored strips, each 3 pixels wide, shade the sides: at W = 80 they cover columns 1
        // to 3 and 76 to 78, with the deeper tone outwards. The white frame then covers their
        // outermost columns.
        GradientFill(c.dc, 1, 1, 3, c.H() - 2, 0xF0D2B6, 0xFBEEDF, LeftToRight);
        GradientFill(c.dc, c.W() - 4, 1, 3, c.H() - 2, 0xFBEEDF, 0xF0D2B6, LeftToRight);
        FrameBox(c.dc, 1, 1, c.W() - 2, c.H() - 2, White);
        break;
    case FaceState::Pressed:
        FillBox(c.dc, 0xD7C4B4, whole(c));
        break;
    default:
        FillBox(c.dc, c.back(), whole(c));
        break;
    }
    LayoutCaption(c);
    // Normal and disabled buttons get no frame, so they blend into surroundings of the same
    // colour.
    if (c.state() == FaceState::Hot || c.state() == FaceState::Pressed)
        framed(c, Blue);
}

void drawHotGrey(ButtonCanvas &c)
{
    switch (c.state()) {
    case FaceState::Hot:
        GradientFill(c.dc, 0, 0, c.W(), c.H() / 2, White, 0xF0F0F0, TopToBottom);
        // The subtraction picks up the odd row: a height of 25 gives 12 rows above and 13 below.
        GradientFill(c.dc, 0, c.H() / 2, c.W(), c.H() - c.H() / 2, 0xE2E2E2, 0xF6F6F6, TopToBottom);
        // This line covers the first row of the lower half, so it must follow both gradients.
        APILineEx(c.dc, 1, c.H() / 2, c.W() - 1, c.H() / 2, 0xD4D4D4);
        APILineEx(c.dc, 1, c.H() - 2, c.W() - 1, c.H() - 2, 0xD4D4D4);
        break;
    case FaceState::Pressed:
        FillBox(c.dc, 0x5A5A5A, whole(c));
        break;
    default:
        FillBox(c.dc, c.back(), whole(c));
        break;
    }
    LayoutCaption(c);
    if (c.state() == FaceState::Hot)
        framed(c, 0x9C9C9C);
    else if (c.state() == FaceState::Pressed)
        framed(c, 0x404040);
}

void drawPaleBlue(ButtonCanvas &c)
{
    constexpr Colour Frame = 0xCAA061;
    switch (c.state()) {
    case FaceState::Hot:
        GradientFill(c.dc, 0, 0, c.W(), c.H(), 0xFFF7EF, 0xF9E4CF, TopToBottom);
        FrameBox(c.dc, 1, 1, c.W() - 2, c.H() - 2, White);
        break;
    case FaceState::Pressed:
        GradientFill(c.dc, 0, 0, c.W(), c.H(), 0xF5DCC4, 0xFDF1E6, TopToBottom);
        break;
    default:
        FillBox(c.dc, c.back(), whole(c));
        break;
    }
    LayoutCaption(c);
    // Without a frame, the only trace of an edge is the four corner pixels, shifted a little from
    // the back colour.
    if (c.state() == FaceState::Hot || c.state() == FaceState::Pressed)
        framed(c, Frame);
    else
        CornerPixels(c.dc, c.W(), c.H(), ShiftColor(c.back(), -0.1));
}

void drawNative(ButtonCanvas &c)
{
    const QStyle *style = c.scene.nativeStyle;
    // Without a desktop style the whole look, caption included, comes from drawGradient, hence the
    // early return.
    if (!style) {
        drawGradient(c);
        return;
    }
    const ButtonFace &f = c.scene.face;
    // The option is filled by hand from the scene, so its flags follow the scene even where the
    // widget's own state differs.
    QStyleOptionButton option;
    option.rect = whole(c);
    option.palette = c.scene.palette;
    option.direction = c.scene.caption.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    switch (c.state()) {
    case FaceState::Disabled:
        option.state = QStyle::State_None;
        break;
    case FaceState::Pressed:
        option.state = QStyle::State_Enabled | QStyle::State_Sunken;
        break;
    case FaceState::Hot:
        option.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_MouseOver;
        break;
    case FaceState::Normal:
        option.state = QStyle::State_Enabled | QStyle::State_Raised;
        // Only the normal state asks for default emphasis, and a focused button gets it as well as
        // the default one.
        if ((f.hasFocus || f.isDefault) && f.parentActive)
            option.features |= QStyleOptionButton::DefaultButton;
        break;
    }
    // Focus and active flags are added in every state, disabled included.
    if (f.hasFocus)
        option.state |= QStyle::State_HasFocus;
    if (f.parentActive)
        option.state |= QStyle::State_Active;
    // CE_PushButtonBevel draws the button without its label, so the caption is laid out on top
    // afterwards.
    style->drawControl(QStyle::CE_PushButtonBevel, &option, &c.dc, c.scene.widget);
    LayoutCaption(c);
}

} // namespace controls
