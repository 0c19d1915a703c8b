// The controls on a screen at twice the pixel density.

#include <ButtonScene.h>
#include <OleColor.h>
#include <PropertyBag.h>
#include <QApplication>
#include <QTest>
#include <XPCombo.h>
#include <gtest/gtest.h>
#include <vxForms.h>
#include <vxbutton.h>

namespace {

// The whole program runs at scale 2; the application reads this when it starts.
const bool scaled = qputenv("QT_SCALE_FACTOR", "2");

using controls::FaceState;

QColor at(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

// Whether some 2 × 2 block of device pixels in the rectangle holds more than one colour:
// drawn at the device's density rather than pixel-doubled.
bool finerThanLogicalPixels(const QImage &image, const QRect &area)
{
    // QRect's right() and bottom() are the last pixels inside, so stopping before them keeps x + 1
    // and y + 1 within the area. The area must begin at even coordinates, or a block would
    // straddle two logical pixels.
    for (int y = area.top(); y < area.bottom(); y += 2)
        for (int x = area.left(); x < area.right(); x += 2) {
            const QRgb first = image.pixel(x, y);
            if (image.pixel(x + 1, y) != first || image.pixel(x, y + 1) != first
                || image.pixel(x + 1, y + 1) != first)
                return true;
        }
    // A picture that was merely doubled ends here, since each of its blocks has a single colour.
    return false;
}

} // namespace

// Lines and corners must cover whole 2 × 2 blocks, while the caption uses the finer device pixels.
TEST(HiDpi, ButtonEdgesStayWholePixelsAndTheCaptionIsDrawnFine)
{
    ASSERT_TRUE(scaled);
    QWidget host;
    auto *button = new controls::vxbutton(&host);
    button->setGeometry(10, 10, 97, 33);
    const QVariantMap reader { { "ButtonStyle", 10 }, { "BackColor", 0xFFD1AD },
        { "Caption", QStringLiteral("开始朗读") } };
    button->Load(platform::makeComObject<platform::PropertyBag>(reader).get());
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // All coordinates below are device pixels at scale 2, so they mean nothing at another ratio.
    ASSERT_EQ(button->devicePixelRatioF(), 2.0);

    const QImage shown = button->grab().toImage();
    EXPECT_EQ(shown.size(), QSize(194, 66));
    // The points take in both device rows or columns of the one-pixel frame: rows 0 and 1 are the
    // top line, column 193 and row 65 the outer halves of the right and bottom ones.
    const QColor frame(89, 125, 171);
    for (const QPoint device :
        { QPoint(20, 0), QPoint(21, 1), QPoint(0, 30), QPoint(193, 31), QPoint(100, 65) })
        EXPECT_EQ(at(shown, device.x(), device.y()), frame) << device.x() << "," << device.y();
    // Device points (2, 2) and (3, 3) both lie in logical pixel (1, 1); the other two lie in (95,
    // 31), the opposite corner.
    const QColor corner(81, 117, 163);
    for (const QPoint device : { QPoint(2, 2), QPoint(3, 3), QPoint(190, 62), QPoint(191, 63) })
        EXPECT_EQ(at(shown, device.x(), device.y()), corner) << device.x() << "," << device.y();
    for (int y = 2; y < 4; ++y)
        EXPECT_EQ(at(shown, 40, y), QColor(224, 244, 255)) << "band row 1 covers two device rows";
    // The area stays well inside the frame, so its lines cannot supply the colour differences.
    EXPECT_TRUE(finerThanLogicalPixels(shown, QRect(20, 14, 154, 38)));

    // Renders the same face without a widget, so the transparency of the picture itself can be
    // read.
    controls::ButtonScene scene;
    scene.face.width = 97;
    scene.face.height = 33;
    scene.face.style = 10;
    scene.face.back = 0xFFD1AD;
    const QImage drawn = controls::renderButton(scene, 2);
    // The three points belong to logical pixels (0, 0), (1, 0) and (0, 1), which the rounded
    // corner leaves clear.
    for (const QPoint device : { QPoint(0, 0), QPoint(3, 1), QPoint(1, 3) })
        EXPECT_EQ(drawn.pixelColor(device).alpha(), 0) << device.x() << "," << device.y();
}

TEST(HiDpi, ComboDropButtonKeepsItsChevronPixelsWhole)
{
    QWidget host;
    auto *combo = new controls::XPCombo(&host);
    combo->setGeometry(10, 10, 209, 21);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    auto *button = combo->findChild<QWidget *>(QStringLiteral("DropButton"));
    const QImage picture = button->grab().toImage();
    // The 17 × 17 picture doubled.
    ASSERT_EQ(picture.size(), QSize(34, 34));
    // The chevron's tip (8, 10) and the face beside it, each a whole block of four.
    for (int y = 20; y < 22; ++y)
        for (int x = 16; x < 18; ++x) {
            // Columns 16 and 17 with rows 20 and 21 are logical pixel (8, 10). Two device pixels
            // further right is logical (9, 10), which must already be face.
            EXPECT_EQ(at(picture, x, y), QColor(80, 104, 128));
            EXPECT_NE(at(picture, x + 2, y), QColor(80, 104, 128));
        }
}

TEST(HiDpi, FrameKeepsItsBorderWholeAndDrawsTheCaptionFine)
{
    QWidget host;
    host.resize(400, 300);
    host.setWindowTitle(QStringLiteral("朗读精灵 VocalioVar2.1"));
    auto *frame = new controls::vxForms(&host);
    frame->Load(platform::makeComObject<platform::PropertyBag>(QVariantMap { { "ThemeColor", 0 } }).get());
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    const QImage shown = frame->grab().toImage();
    // The frame fills its 400 × 300 host, so the grab has twice that size.
    ASSERT_EQ(shown.size(), QSize(800, 600));
    // The title height is in logical pixels and must be doubled before it is used as an image
    // coordinate. Ten pixels below it, the samples hit the side border clear of the title bar.
    const int T = frame->TitleHeight();
    // The outer border line: one pixel, two device pixels wide, in BarDark.
    for (int y : { 2 * (T + 10), 2 * (T + 10) + 1 })
        for (int x : { 0, 1 })
            EXPECT_EQ(platform::fromQColor(at(shown, x, y)), frame->BarDark()) << x << "," << y;
    // The area covers only the title bar's inside, from row 4 down to its last row, so any fine
    // detail found comes from what is drawn there and not from the border.
    EXPECT_TRUE(finerThanLogicalPixels(shown, QRect(2 * 9, 2 * 4, 2 * 190, 2 * (T - 4))));
}
