#pragma once

#include "ButtonScene.h"

#include <QRect>

class QFontMetrics;

namespace controls {

// Where LayoutCaption puts the parts of a button's content.
struct CaptionGeometry
{
    // The caption's text, word-wrapped and centred inside this rectangle.
    QRect caption;
    // Empty without a picture.
    QRect picture;
    // Empty without a drop-down symbol or separator.
    QRect symbol;
    bool separator = false;
};

// The picture a state shows: pressed (or Value on) the down picture, hot the hot one, each
// falling back to the normal picture.
const QImage &chosenPicture(const ButtonScene &scene);

// Lays out the caption measured with `metrics`, the picture of `pictureSize` (logical
// pixels) and the drop-down symbol area, including the pressed offset.
CaptionGeometry CaptionLayout(const ButtonScene &scene, QSize pictureSize, const QFontMetrics &metrics);

} // namespace controls
