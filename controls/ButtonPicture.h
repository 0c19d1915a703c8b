#pragma once

#include "ButtonScene.h"

#include <array>
#include <cstdint>

class QPainter;

namespace controls {

// The picture effects' channel tables: 1 lighter (i × 293 / 255, at most 255), 2 darker
// (i × 217 / 255).
using EffectTable = std::array<std::uint8_t, 256>;
const EffectTable &lighterTable();
const EffectTable &darkerTable();

// A picture with the state's effect, opacity, mask colour, lift or shadow, at `at`.
void drawPicture(
    QPainter &dc, const ButtonPictures &pictures, const QImage &picture, QPoint at, FaceState state);

} // namespace controls
