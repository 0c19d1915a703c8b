/*
 * Works out where a button's caption, picture and drop-down symbol go, then paints them.
 * LayoutCaption selects the picture for the state and passes its size and the font's metrics to
 * CaptionLayout, which only computes rectangles. The painting then goes from back to front:
 * separator, picture, effect copies, caption, symbol. The button's background has to be on the
 * canvas beforehand, because the separator takes its colours from a pixel of it.
 */
#include "CaptionLayout.h"

#include "ButtonCanvas.h"
#include "ButtonColours.h"
#include "ButtonDrawing.h"
#include "ButtonPicture.h"
#include "DropDownSymbol.h"

#include <OleColor.h>
#include <QFontMetrics>

namespace controls {
namespace {

// Measuring and drawing share these flags; if they differed, the text could wrap differently from
// the rectangle computed for it.
constexpr int CaptionTextFlags = Qt::TextWordWrap | Qt::TextShowMnemonic;

bool hasSymbolArea(const ButtonCaption &caption)
{
    return caption.dropDownSymbol != 0 || caption.dropDownSeparator;
}

// The picture's place before the pressed offset; alignments 0 to 8: left top, left middle,
// right middle, right top, right of the caption, top centre, top left, bottom centre, bottom left.
QPoint picturePlace(int align, QSize size, int W, int H, const QRect &caption, bool symbolArea)
{
    const int middle = (H - size.height()) / 2;
    // The symbol area takes 16 pixels off the right: with W = 100 and a picture 16 wide, the left
    // edge is 82 without it and 66 with it.
    const int right = W - 2 - size.width() - (symbolArea ? 16 : 0);
    switch (align) {
    case 0:
    case 6:
        return { 2, 2 };
    case 2:
        return { right, middle };
    case 3:
        return { right, 2 };
    case 4:
        // QRect::right() is the last column inside the caption, so + 5 leaves four clear columns
        // between text and picture.
        return { caption.right() + 5, middle };
    case 5:
        return { (W - size.width()) / 2, 2 };
    case 7:
        return { (W - size.width()) / 2, H - 2 - size.height() };
    case 8:
        return { 2, H - 2 - size.height() };
    // Alignment 1 and values outside 0 to 8 end here.
    default:
        return { 2, middle };
    }
}

struct CaptionCopy
{
    // A colour as a shift of BackColor, or a fixed colour when shift is 0.
    double shift;
    Colour fixed;
    QPoint offsets[4];
    // How many entries of offsets are used; the rest stay zero and are not drawn.
    int count;
};

// The copies each CaptionEffects value draws before the caption.
const CaptionCopy *captionEffect(int effects)
{
    static const CaptionCopy Effects[] = {
        { 0.14, 0, { { -1, -1 } }, 1 },
        { 0.14, 0, { { 1, 1 } }, 1 },
        { 0, 0xC0C0C0, { { 1, 1 } }, 1 },
        { 0.1, 0, { { -1, -1 }, { 1, -1 }, { -1, 1 }, { 1, 1 } }, 4 },
        { -0.1, 0, { { -1, -1 }, { 1, -1 }, { -1, 1 }, { 1, 1 } }, 4 },
    };
    // Effects count from 1 and the table from 0; other values mean no copies.
    return effects >= 1 && effects <= 5 ? &Effects[effects - 1] : nullptr;
}

void drawText(QPainter &dc, const QRect &rect, const ButtonCaption &caption, Colour colour)
{
    dc.setPen(platform::toQColor(colour));
    dc.drawText(rect, Qt::AlignHCenter | Qt::AlignTop | CaptionTextFlags, caption.text);
}

// DrawCaption: the text in its state's colour.
void DrawCaption(ButtonCanvas &c, const QRect &rect)
{
    // Only style 6 turns the pressed caption white; in other styles it keeps the normal text
    // colour.
    const ButtonFace &f = c.scene.face;
    Colour colour = f.fore;
    if (c.state() == FaceState::Disabled)
        colour = f.grayText;
    else if (c.state() == FaceState::Hot)
        colour = f.foreHover;
    else if (c.state() == FaceState::Pressed && f.style == 6)
        colour = White;
    drawText(c.dc, rect, c.scene.caption, colour);
}

} // namespace

const QImage &chosenPicture(const ButtonScene &scene)
{
    // The result refers to an image inside the scene, so the scene must outlive it. Pressed with
    // no down picture tries the hot picture before the normal one.
    const ButtonPictures &p = scene.pictures;
    const FaceState state = scene.face.state;
    if ((state == FaceState::Pressed || scene.face.valueOn) && !p.down.isNull())
        return p.down;
    if ((state == FaceState::Pressed || state == FaceState::Hot || scene.face.valueOn) && !p.hot.isNull())
        return p.hot;
    return p.normal;
}

// The steps build on each other: the text's position comes first, the picture then corrects it,
// and the pressed offset is added last so that no decision depends on it.
CaptionGeometry CaptionLayout(const ButtonScene &scene, QSize pictureSize, const QFontMetrics &metrics)
{
    const ButtonFace &f = scene.face;
    const ButtonCaption &caption = scene.caption;
    const ButtonPictures &pictures = scene.pictures;
    const int W = f.width;
    const int H = f.height;
    const bool symbolArea = hasSymbolArea(caption);
    const bool picture = !pictureSize.isEmpty();
    const int pw = picture ? pictureSize.width() : 0;
    const int ph = picture ? pictureSize.height() : 0;

    // For W = 100 the text may take 92 pixels, 84 beside a symbol area, or 76 when a right-hand
    // picture shares that side. The max below keeps the width at 1 or more on tiny buttons.
    int measureWidth = W - 8;
    if (symbolArea)
        measureWidth = pictures.align == 2 || pictures.align == 3 ? W - 24 : W - 16;
    const QRect measured = metrics.boundingRect(QRect(0, 0, std::max(measureWidth, 1), H),
        Qt::AlignLeft | Qt::AlignTop | CaptionTextFlags, caption.text);
    int tw = measured.width();
    const int th = measured.height();

    int x = 0;
    int y = (H - th) / 2;
    switch (caption.align) {
    case 0:
        x = 2;
        break;
    case 2:
        x = W - 4 - tw;
        break;
    default:
        // Centres in the space to the right of the picture: W = 100, pw = 16 and tw = 40 give 38.
        // For pictures above or below, half of pw comes off again, giving 30, the centre of the
        // whole button.
        x = (W + pw - tw) / 2;
        if (symbolArea)
            x -= 8;
        if (pictures.align >= 5 && pictures.align <= 8)
            x -= pw / 2;
        break;
    }
    const bool centred = caption.align != 0 && caption.align != 2;
    CaptionGeometry geometry;
    if (picture) {
        switch (pictures.align) {
        case 2:
        case 3: {
            if (centred)
                x -= 12;
            // Alignments 2 and 3 don't depend on the caption's place, so an empty rectangle will
            // do here. The text is then cut to end 4 pixels before the picture; a negative width
            // becomes 0 further down.
            const int pictureLeft = picturePlace(pictures.align, pictureSize, W, H, {}, symbolArea).x();
            tw = std::min(tw, pictureLeft - 4 - x);
            break;
        }
        case 4:
            if (centred)
                x -= 16;
            break;
        case 5:
        case 6:
            // Text moves down by half the picture's height: H = 40, th = 14 and ph = 16 turn y
            // from 13 into 21.
            y += ph / 2;
            break;
        case 7:
        case 8:
            y -= ph / 2;
            break;
        default:
            // A left picture starts at 2, so pw + 4 leaves two clear columns after it.
            if (!centred)
                x = std::max(x, pw + 4);
            break;
        }
    }
    if (caption.align == 2 && symbolArea)
        x -= 16;
    geometry.caption = QRect(x, y, std::max(tw, 0), th);
    // The corners are inclusive, so this keeps a margin of 4 pixels on each side of a native
    // button.
    if (f.style == NativeButtonStyle)
        geometry.caption = geometry.caption.intersected(QRect(QPoint(4, 4), QPoint(W - 5, H - 5)));
    // Placed only now because alignment 4 needs the caption's final right edge.
    if (picture)
        geometry.picture = QRect(
            picturePlace(pictures.align, pictureSize, W, H, geometry.caption, symbolArea), pictureSize);
    if (symbolArea) {
        // Both ends are rounded separately, so the height varies: H = 24 gives 5 to 20, 15 high,
        // while H = 25 gives 6 to 20, 14 high.
        const int top = nearest(H / 2.0 - 7);
        geometry.symbol = QRect(W - 15, top, 15, nearest(H / 2.0 + 8) - top);
        // The separator is dropped when the text reaches W - 8. This is decided before the pressed
        // offset, so pressing the button can't make it appear or vanish.
        geometry.separator = caption.dropDownSeparator && W - 8 > geometry.caption.right() + 1;
    }
    if (f.state == FaceState::Pressed) {
        const StyleTraits &traits = traitsOf(f.style);
        if (traits.pressedShift) {
            geometry.caption.translate(1, 1);
            geometry.picture.translate(1, 1);
        }
        if (traits.symbolShift)
            geometry.symbol.translate(1, 1);
    }
    return geometry;
}

void LayoutCaption(ButtonCanvas &c)
{
    const ButtonScene &scene = c.scene;
    c.dc.setFont(scene.caption.font);
    c.dc.setLayoutDirection(scene.caption.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    const QImage &picture = chosenPicture(scene);
    const QFontMetrics metrics(scene.caption.font, &c.image);
    // Layout uses logical pixels: an image 32 wide with a device pixel ratio of 2 counts as 16.
    const CaptionGeometry geometry = CaptionLayout(scene, picture.deviceIndependentSize().toSize(), metrics);

    if (geometry.separator) {
        // Read before the picture and the text are painted, so that neither can lend its colour to
        // the separator.
        const Colour sample = c.pixel(7, 7);
        APILineEx(c.dc, c.W() - 16, 3, c.W() - 16, c.H() - 3, ShiftColor(sample, -0.1));
        APILineEx(c.dc, c.W() - 15, 3, c.W() - 15, c.H() - 3, ShiftColor(sample, 0.1));
    }
    if (!geometry.picture.isEmpty())
        drawPicture(c.dc, scene.pictures, picture, geometry.picture.topLeft(), scene.face.state);
    if (const CaptionCopy *effect = captionEffect(scene.caption.effects)) {
        const Colour colour = effect->shift == 0 ? effect->fixed : ShiftColor(scene.face.back, effect->shift);
        for (int i = 0; i < effect->count; ++i)
            drawText(c.dc, geometry.caption.translated(effect->offsets[i]), scene.caption, colour);
    }
    // Drawn after the copies so that the real text covers them where they overlap.
    DrawCaption(c, geometry.caption);
    if (scene.caption.dropDownSymbol != 0) {
        const Colour colour = c.state() == FaceState::Disabled ? scene.face.grayText : scene.face.fore;
        drawDropDownSymbol(c.dc, geometry.symbol, scene.caption.dropDownSymbol, colour);
    }
}

} // namespace controls
