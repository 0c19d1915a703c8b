/*
 * Paints the combo box's drop-button pictures from a table of colours. Each call makes a new image
 * and layers a gradient, the one-pixel edges and the chevron on it, in that order, since each
 * layer overwrites part of the one before. The chevron's shape is a list of points built once and
 * shared by every face.
 */
#include "DropButtonPictures.h"

#include "ButtonDrawing.h"

#include <OleColor.h>
#include <QPainter>
#include <array>

namespace controls {
namespace {

using platform::rgb;

// A face: its gradient, its outermost pixels (top and left, bottom and right) and the chevron.
struct DropFace
{
    Colour from;
    Colour to;
    int direction;
    Colour topLeftEdge;
    Colour bottomRightEdge;
    Colour chevron;
};

constexpr Colour Chevron = rgb(80, 104, 128);

// The order must follow DropPicture, whose values index this table.
constexpr std::array<DropFace, 4> Faces { {
    { rgb(210, 224, 253), rgb(174, 205, 251), DiagonalDown, rgb(185, 204, 244), rgb(185, 204, 244), Chevron },
    { rgb(235, 250, 255), rgb(190, 227, 253), TopToBottom, rgb(151, 175, 225), rgb(151, 175, 225), Chevron },
    { rgb(116, 158, 240), rgb(162, 178, 237), TopToBottom, rgb(133, 146, 216), rgb(186, 201, 244), Chevron },
    { rgb(241, 242, 236), rgb(241, 242, 236), TopToBottom, rgb(229, 230, 222), rgb(229, 230, 222),
        rgb(192, 168, 136) },
} };

} // namespace

const std::vector<QPoint> &chevronPixels()
{
    // Each row of the chevron: from column to column.
    static const std::vector<QPoint> pixels = [] {
        // Each entry is row, first column, last column, both ends included; a row listed twice has
        // a gap, as row 5 has between columns 5 and 11.
        const int rows[][3] = { { 5, 5, 5 }, { 5, 11, 11 }, { 6, 4, 6 }, { 6, 10, 12 }, { 7, 5, 7 },
            { 7, 9, 11 }, { 8, 6, 10 }, { 9, 7, 9 }, { 10, 8, 8 } };
        std::vector<QPoint> all;
        for (const auto &row : rows)
            for (int x = row[1]; x <= row[2]; ++x)
                all.emplace_back(x, row[0]);
        return all;
    }();
    return pixels;
}

QImage dropButtonPicture(int picture)
{
    // A number outside 0 to 3 gets the normal face.
    const DropFace &face = Faces[picture >= 0 && picture < 4 ? picture : 0];
    QImage image(DropButtonSize, DropButtonSize, QImage::Format_RGB32);
    QPainter dc(&image);
    GradientFill(dc, 0, 0, DropButtonSize, DropButtonSize, face.from, face.to, face.direction);
    const int last = DropButtonSize - 1;
    dc.fillRect(0, 0, DropButtonSize, 1, platform::toQColor(face.topLeftEdge));
    dc.fillRect(0, 0, 1, DropButtonSize, platform::toQColor(face.topLeftEdge));
    // Painted after the top and left edges, so the shared top-right and bottom-left corners take
    // this colour; it shows only in the pressed face, where the two differ.
    dc.fillRect(0, last, DropButtonSize, 1, platform::toQColor(face.bottomRightEdge));
    dc.fillRect(last, 0, 1, DropButtonSize, platform::toQColor(face.bottomRightEdge));
    for (const QPoint at : chevronPixels())
        SetPixel(dc, at.x(), at.y(), face.chevron);
    return image;
}

} // namespace controls
