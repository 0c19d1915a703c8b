#pragma once

#include <QImage>
#include <QPoint>
#include <vector>

namespace controls {

// The combo box's drop-button pictures, 17 × 17.
enum DropPicture { DropNormal = 0, DropHot = 1, DropPressed = 2, DropDisabled = 3 };
constexpr int DropButtonSize = 17;

// The picture: its face and the downward chevron.
QImage dropButtonPicture(int picture);
// The chevron's pixels, 9 wide and 6 high, as (column, row).
const std::vector<QPoint> &chevronPixels();

} // namespace controls
