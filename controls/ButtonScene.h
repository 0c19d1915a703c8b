#pragma once

#include "ButtonLooks.h"

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QString>

class QStyle;
class QWidget;

namespace controls {

// What the look of a button reads: size, style, state and colours (translated).
struct ButtonFace
{
    int width = 0;
    int height = 0;
    int style = 1;
    int scheme = 0;
    FaceState state = FaceState::Normal;
    // Check or option mode with Value on.
    bool valueOn = false;
    bool hasFocus = false;
    // The focus came from the keyboard: marked with a dotted rectangle on every style.
    bool keyboardFocus = false;
    bool isDefault = false;
    bool parentActive = true;
    bool showFocusRect = false;
    Colour back = 0;
    Colour fore = 0;
    Colour foreHover = 0;
    Colour grayText = 0x808080;
};

// The caption and the drop-down symbol.
struct ButtonCaption
{
    QString text;
    QFont font;
    int align = 1;
    int effects = 0;
    bool rightToLeft = false;
    int dropDownSymbol = 0;
    bool dropDownSeparator = false;
};

// The pictures and how they are shown.
struct ButtonPictures
{
    QImage normal;
    QImage hot;
    QImage down;
    int align = 1;
    int effectOnOver = 1;
    int effectOnDown = 2;
    bool pushOnHover = false;
    bool shadow = false;
    int opacity = 255;
    int opacityOnOver = 255;
    int disabledMode = 0;
    bool useMask = true;
    Colour mask = 0xE0E0E0;
};

struct ButtonScene
{
    ButtonFace face;
    ButtonCaption caption;
    ButtonPictures pictures;
    // The system edges' colours.
    QPalette palette;
    // The desktop's style for style 13, null without one; the widget it draws for.
    const QStyle *nativeStyle = nullptr;
    const QWidget *widget = nullptr;
    // Logical dots per inch the caption's font is measured at.
    int dpi = 96;
};

// The button drawn at the device pixel ratio: (width × ratio) × (height × ratio) pixels,
// transparent outside the look.
QImage renderButton(const ButtonScene &scene, qreal devicePixelRatio = 1);

} // namespace controls
