/*
 * Draws a button's picture for one face state. drawPicture picks the effect and opacity, prepared
 * makes a masked and recoloured copy, and silhouette turns that copy into a one-colour shape for
 * the shadow or the lift. The two channel tables are built on first use and then shared. The
 * caller's image is left unchanged, and the painter gets its settings back at the end.
 */
#include "ButtonPicture.h"

#include "ButtonColours.h"

#include <QPainter>

namespace controls {
namespace {

constexpr QRgb LiftShadow = 0xFFC0C0C0;
// A disabled picture in mode 0 is drawn at this opacity.
constexpr int FadedOpacity = 52;

// Integer division drops the fraction. With 293, channel 100 becomes 114 and everything from 222
// up ends at 255; with 217, 100 becomes 85.
EffectTable makeTable(int numerator)
{
    EffectTable table {};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<std::uint8_t>(std::min(255, i * numerator / 255));
    return table;
}

// The picture as drawn: mask colour made transparent, channels passed through the effect.
QImage prepared(const ButtonPictures &pictures, const QImage &picture, int effect)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const EffectTable *table = effect == 1 ? &lighterTable() : effect == 2 ? &darkerTable() : nullptr;
    const QRgb mask
        = qRgb(channelOf(pictures.mask, 0), channelOf(pictures.mask, 1), channelOf(pictures.mask, 2));
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The mask is compared with the unaltered colour, alpha ignored. Applying the table
            // first would move pixels off the mask colour.
            if (pictures.useMask && (line[x] & 0xFFFFFF) == (mask & 0xFFFFFF)) {
                line[x] = 0;
                continue;
            }
            if (table)
                line[x] = qRgba((*table)[qRed(line[x])], (*table)[qGreen(line[x])], (*table)[qBlue(line[x])],
                    qAlpha(line[x]));
        }
    }
    return image;
}

// Every visible pixel of the picture in one colour.
QImage silhouette(const QImage &image, QRgb colour)
{
    QImage shape = image;
    QPainter painter(&shape);
    // SourceIn replaces the colour but keeps the picture's alpha, so soft edges stay soft.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shape.rect(), QColor::fromRgba(colour));
    return shape;
}

} // namespace

const EffectTable &lighterTable()
{
    static const EffectTable table = makeTable(293);
    return table;
}

const EffectTable &darkerTable()
{
    static const EffectTable table = makeTable(217);
    return table;
}

void drawPicture(
    QPainter &dc, const ButtonPictures &pictures, const QImage &picture, QPoint at, FaceState state)
{
    if (picture.isNull())
        return;
    const int effect = state == FaceState::Hot ? pictures.effectOnOver
        : state == FaceState::Pressed          ? pictures.effectOnDown
                                               : 0;
    QImage image = prepared(pictures, picture, effect);
    image.setDevicePixelRatio(picture.devicePixelRatio());
    int opacity = state == FaceState::Hot ? pictures.opacityOnOver : pictures.opacity;
    // With opacity 255, mode 1 gives 191; other modes ignore the set opacity.
    if (state == FaceState::Disabled)
        opacity = pictures.disabledMode == 1 ? pictures.opacity * 3 / 4 : FadedOpacity;

    dc.save();
    const bool lifted = pictures.pushOnHover && state == FaceState::Hot;
    // The lift wins over the shadow: the silhouette takes the picture's place and the picture
    // moves 2 pixels up and left.
    if (lifted) {
        dc.drawImage(at, silhouette(image, LiftShadow));
        at -= QPoint(2, 2);
    } else if (pictures.shadow) {
        dc.setOpacity(0.5);
        dc.drawImage(at + QPoint(2, 2), silhouette(image, LiftShadow));
    }
    dc.setOpacity(opacity / 255.0);
    dc.drawImage(at, image);
    dc.restore();
}

} // namespace controls
