#pragma once

// The drawing routines behind renderButton, shared by its source files.

#include "ButtonScene.h"

#include <QPainter>

namespace controls {

// A button being drawn: its image (at the device pixel ratio), a painter in logical pixels
// and what it shows.
struct ButtonCanvas
{
    QImage &image;
    QPainter &dc;
    const ButtonScene &scene;

    int W() const { return scene.face.width; }
    int H() const { return scene.face.height; }
    FaceState state() const { return scene.face.state; }
    Colour back() const { return scene.face.back; }
    // The colour of a logical pixel drawn so far.
    Colour pixel(int x, int y) const;
};

// Caption, picture and drop-down symbol, drawn once a look's body is done.
void LayoutCaption(ButtonCanvas &canvas);

// The dotted rectangle that marks the focus: every other pixel inverted.
void DrawFocusRect(ButtonCanvas &canvas, const QRect &rect);

// The looks, by style.
void drawClassic(ButtonCanvas &canvas); // 0
void drawFlat(ButtonCanvas &canvas); // 1
void drawGradient(ButtonCanvas &canvas); // 2
void drawHotBlue(ButtonCanvas &canvas); // 3
void drawFlatShaded(ButtonCanvas &canvas); // 4
void drawTwoHalf(ButtonCanvas &canvas); // 5
void drawHotGrey(ButtonCanvas &canvas); // 6
void drawPaleBlue(ButtonCanvas &canvas); // 7
void drawOrange(ButtonCanvas &canvas); // 8
void drawWhiteGradient(ButtonCanvas &canvas); // 9
void drawGlossy(ButtonCanvas &canvas); // 10
void drawRaisedOnHover(ButtonCanvas &canvas); // 11
void drawThinOnHover(ButtonCanvas &canvas); // 12
void drawNative(ButtonCanvas &canvas); // 13

} // namespace controls
