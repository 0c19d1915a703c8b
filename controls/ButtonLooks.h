#pragma once

#include "FrameDrawing.h"

#include <OleColor.h>
#include <QRegion>
#include <array>

namespace controls {

constexpr int ButtonStyleCount = 14;
// The desktop's own push button, and the look it falls back to without a native style.
constexpr int NativeButtonStyle = 13;
constexpr int FallbackButtonStyle = 2;

// What a look shows: the button's draw state, or disabled.
enum class FaceState { Normal = 0, Hot = 1, Pressed = 2, Disabled = 3 };

// How each style behaves apart from its colours.
struct StyleTraits
{
    // Rounded corner of the window region; 0 a plain rectangle, −1 the native style's shape.
    int corner;
    // When pressed, caption and picture move one pixel right and down; and the drop-down symbol.
    bool pressedShift;
    bool symbolShift;
    // Inset of the dotted focus rectangle; 0 for looks that show focus otherwise.
    int focusInset;
    // In check and option mode a button whose Value is on is drawn pressed.
    bool valueDrawsPressed;
    bool focusRectByDefault;
    // The colour scheme a change to this style sets; −1 keeps the current one.
    int schemeOnChange;
};

constexpr std::array<StyleTraits, ButtonStyleCount> StyleTable { {
    { 0, true, true, 4, false, true, 0 },
    { 0, true, true, 3, true, true, 0 },
    { 3, false, false, 0, true, false, 0 },
    { 3, false, false, 0, true, false, 2 },
    { 0, false, false, 0, true, false, 0 },
    { 0, true, false, 0, true, false, -1 },
    { 4, true, true, 0, false, false, 0 },
    { 3, true, true, 0, true, false, 0 },
    { 0, false, false, 0, true, false, 0 },
    { 3, false, false, 0, true, true, 2 },
    { 4, true, false, 0, true, false, 0 },
    { 0, true, true, 4, true, false, -1 },
    { 0, true, true, 3, true, false, -1 },
    { -1, false, false, 0, true, false, -1 },
} };

// The traits of a style; out-of-range styles read as style 1.
const StyleTraits &traitsOf(int style);

// The window region of a style: the rectangle with its corners rounded (corner 3 takes one
// pixel off each corner, corner 4 three), or empty (no region) for the plain rectangle and
// the native style.
QRegion ButtonRegion(int style, int width, int height);

// The BackColor a style change sets for the colour scheme; false keeps the current colour
// (scheme 3, derived from BackColor). Styles without a colour of their own take the system
// button face.
bool StyleBackColor(int style, int scheme, platform::OLE_COLOR &colour);

// Style 10 as shifts of BackColor, per FaceState: fill, top band start (from the average of
// BackColor and white), body start, body end (averaged with white), frame, corner pixels.
struct GlossyShades
{
    double fill;
    double band;
    double bodyFrom;
    double bodyTo;
    double frame;
    double corner;
};

constexpr std::array<GlossyShades, 4> Style10Shades { {
    { -0.03, 0.1, -0.05, 0.1, -0.33, -0.36 },
    { -0.03, 0.15, -0.05, 0.2, -0.28, -0.36 },
    { -0.03, 0.1, -0.08, 0.05, -0.36, -0.36 },
    { 0.0, 0.05, -0.02, 0.08, -0.2, -0.23 },
} };

// Style 2's rims, two lines on each side inside the frame.
struct Rim
{
    Colour topOuter;
    Colour topInner;
    Colour sideOuter;
    Colour sideInner;
    Colour bottomInner;
    Colour bottomOuter;
};

constexpr Rim HotRim { 0x89D8FD, 0xCFF0FF, 0x49BDF9, 0x7AD2FC, 0x30B3F8, 0x0097E5 };
constexpr Rim FocusRim { 0xF6D4BC, 0xFFE7CE, 0xE6AF8E, 0xF4D1B8, 0xE4AD89, 0xEE8269 };
constexpr Rim GreenRim { 0x9FE0B6, 0xD2F2DE, 0x6CC58E, 0x8FD6AA, 0x5DBA83, 0x3A9A5F };
constexpr Colour Style2Frame = 0x743C00;
constexpr Colour Style2DisabledFrame = 0xBAC7C9;

} // namespace controls
