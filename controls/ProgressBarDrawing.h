#pragma once

#include "FrameDrawing.h"

#include <QFont>
#include <QRegion>

namespace controls {

// What one picture of the progress bar depends on; the control hands a copy to the drawing.
struct ProgressBarScene
{
    int width = 0;
    int height = 0;
    Colour color = 0;
    double fraction = 0;
    bool vertical = false;
    // 0 blocks, 2 searching, anything else continuous.
    int scrolling = 0;
    bool showText = false;
    QFont font;
};

// Each channel c becomes amount + (255 − amount) × c ÷ 255 (integer division), at most 255.
Colour LightenColor(Colour colour, int amount);

// (value − min) / (max − min), kept within [0, 1]; a quotient that is no number counts as 0.
double fillFraction(int value, int min, int max);
// Horizontal: where the fill ends, in steps of 10 pixels.
int fillRight(double fraction, int width);
// Vertical: where the fill starts; the filled height is a multiple of 10.
int fillTop(double fraction, int height);

// A two-colour gradient over the rectangle, the first colour on its first row (vertical) or
// column and each further line one step closer to the second, in 16-bit channel steps.
void GradientRect(QPainter &dc, const QRect &area, Colour first, Colour second, Qt::Orientation direction);

// Draws the whole bar, steps 2 to 7 of DrawProgressBar: white ground, fill, separators,
// caption and border, in the scene's pixels (the painter's device may be at a higher scale).
void DrawProgressBar(QPainter &dc, const ProgressBarScene &scene);

// The window region: the rectangle less three pixels at each corner.
QRegion roundedRegion(int width, int height);

} // namespace controls
