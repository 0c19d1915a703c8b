/*
 * Draws a button into a new image. renderButton prepares the image, its scale and its clipping,
 * lets the look chosen by style paint through a ButtonCanvas, and adds a focus rectangle where one
 * is still due. The canvas holds references, so looks and helpers work on the same image and
 * painter, and the order of drawing matters.
 */
#include "ButtonCanvas.h"

#include <OleColor.h>
#include <QtMath>

namespace controls {
namespace {

using Look = void (*)(ButtonCanvas &);

// Indexed by style, so the order must match the rows of StyleTable.
constexpr std::array<Look, ButtonStyleCount> Looks { drawClassic, drawFlat, drawGradient, drawHotBlue,
    drawFlatShaded, drawTwoHalf, drawHotGrey, drawPaleBlue, drawOrange, drawWhiteGradient, drawGlossy,
    drawRaisedOnHover, drawThinOnHover, drawNative };

} // namespace

Colour ButtonCanvas::pixel(int x, int y) const
{
    const qreal ratio = image.devicePixelRatio();
    // From logical to device pixels: at a ratio of 1.5, x = 3 reads device pixel 4.
    const QPoint at(qFloor(x * ratio), qFloor(y * ratio));
    if (!image.rect().contains(at))
        return White;
    return platform::fromQColor(image.pixelColor(at));
}

void DrawFocusRect(ButtonCanvas &canvas, const QRect &rect)
{
    if (rect.width() < 1 || rect.height() < 1)
        return;
    const qreal ratio = canvas.image.devicePixelRatio();
    const auto invert = [&](int x, int y) {
        if ((x + y) % 2 != 0)
            return;
        const QRect block(qFloor(x * ratio), qFloor(y * ratio), qCeil(ratio), qCeil(ratio));
        // Only opaque pixels are inverted, which leaves the cut corners transparent; the mask
        // flips the colour and keeps alpha.
        for (int j = block.top(); j <= block.bottom(); ++j)
            for (int i = block.left(); i <= block.right(); ++i)
                if (canvas.image.rect().contains(i, j) && qAlpha(canvas.image.pixel(i, j)) == 255)
                    canvas.image.setPixel(i, j, canvas.image.pixel(i, j) ^ 0x00FFFFFF);
    };
    // The painter may hold drawing the image does not show yet.
    canvas.dc.end();
    for (int x = rect.left(); x <= rect.right(); ++x) {
        invert(x, rect.top());
        // In a rectangle one pixel high both edges are the same row, and a second inversion would
        // undo the first.
        if (rect.bottom() != rect.top())
            invert(x, rect.bottom());
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        invert(rect.left(), y);
        if (rect.right() != rect.left())
            invert(rect.right(), y);
    }
    // A painter begun again has default settings: the clip region, pen and font set before are
    // gone.
    canvas.dc.begin(&canvas.image);
}

QImage renderButton(const ButtonScene &scene, qreal devicePixelRatio)
{
    // Keeps the image from being empty; W() and H() of the canvas still return the scene's own
    // values.
    const int width = std::max(scene.face.width, 1);
    const int height = std::max(scene.face.height, 1);
    QImage image(qCeil(width * devicePixelRatio), qCeil(height * devicePixelRatio),
        QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    const int dotsPerMeter = qRound(scene.dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage holds undefined pixels, and those outside the clip region are not painted
    // later.
    image.fill(Qt::transparent);
    QPainter dc(&image);
    // Outside the window region nothing shows.
    const QRegion region = ButtonRegion(scene.face.style, width, height);
    // An empty region stands for no clipping here; set on the painter, it would hide everything.
    if (!region.isEmpty())
        dc.setClipRegion(region);
    ButtonCanvas canvas { image, dc, scene };
    const int style = scene.face.style >= 0 && scene.face.style < ButtonStyleCount ? scene.face.style : 1;
    Looks[style](canvas);
    // Styles that mark the focus themselves do so when they are asked to; the others show a
    // focus reached from the keyboard all the same, so that a person using keys sees where it is.
    const StyleTraits &traits = traitsOf(style);
    const bool marked = traits.focusInset > 0 && scene.face.showFocusRect && scene.face.parentActive;
    if (scene.face.keyboardFocus && !marked) {
        // Insets of 0 and 3 both become 4. A 60 × 24 button gets a 52 × 16 rectangle; at 8 pixels
        // or less either way, DrawFocusRect draws nothing.
        const int inset = std::max(traits.focusInset, 4);
        DrawFocusRect(canvas, QRect(inset, inset, width - 2 * inset, height - 2 * inset));
    }
    return image;
}

} // namespace controls
