/*
 * Tests the drawing of a window frame with a title bar by rendering a TitleBarScene into an image
 * and reading pixels back. scene() fills in size, style, title height and colours; a test then
 * adds buttons, caption or icon, and render() draws the frame and the bar. Button positions come
 * from placeCaptionButtons, which has to run after the shown flags are set and before drawing, hit
 * tests or captionRect. The first tests cover the shared routines for rounding, blending, lines
 * and gradients, on whose results the later expected colours rest.
 */
#include "Pixels.h"

#include <FrameDrawing.h>
#include <OleColor.h>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <TitleBar.h>
#include <gtest/gtest.h>

using namespace controls;

namespace {

constexpr int W = 300;
constexpr int H = 200;
constexpr Colour Background = 0xEBE9ED;

// Describes a 300 by 200 window without caption, icon or placed buttons. The title height follows
// from the style: 41 for style 1 and 31 for the others. Whoever changes the style afterwards must
// see that the height still fits.
TitleBarScene scene(int style, ThemePair colours)
{
    TitleBarScene s;
    s.width = W;
    s.height = H;
    s.style = style;
    s.titleHeight = titleHeightFor(style, 31);
    s.barDark = colours.dark;
    s.barLight = colours.light;
    s.background = Background;
    return s;
}

QImage render(const TitleBarScene &s)
{
    QImage image;
    // Takes the empty image and gives it its size and frame. The painter can be opened only after
    // that, as QPainter cannot draw on a null image.
    DrawTitleBarInitial(image, s);
    QPainter dc(&image);
    DrawTitleBar(dc, s);
    return image;
}

} // namespace

TEST(Drawing, NearestRoundsHalvesToEven)
{
    // Exact halves go to the even neighbour, so 0.5 gives 0 and 2.5 gives 2, where std::round
    // would give 1 and 3. Positions such as 6.5 depend on this.
    const std::pair<double, int> cases[]
        = { { 0.5, 0 }, { 1.5, 2 }, { 2.5, 2 }, { -0.5, 0 }, { -1.5, -2 }, { 2.4, 2 }, { 2.6, 3 } };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(nearest(value), expected) << value;
}

TEST(Drawing, BlendColor)
{
    // The weight is the first colour's share out of 255. Red: 19 * 190 / 255 + 255 * 65 / 255 =
    // 14.2 + 65, which gives 79.
    EXPECT_EQ(BlendColor(platform::rgb(19, 97, 156), White, 190), platform::rgb(79, 137, 181));
    // A second colour of -1 gives the same result as White.
    EXPECT_EQ(BlendColor(platform::rgb(19, 97, 156), -1, 190), platform::rgb(79, 137, 181));
    EXPECT_EQ(BlendColor(platform::rgb(200, 100, 0), Black, 128), platform::rgb(100, 50, 0));
}

TEST(Drawing, LinesExcludeTheirEndPoint)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter dc(&image);
    APILineEx(dc, 2, 3, 8, 3, Black);
    // Drawn from right to left, so the pixel left out is again the last one, now column 2, while
    // column 8 is painted. Swapping the ends of a line therefore moves it by one pixel.
    APILineEx(dc, 8, 10, 2, 10, Black);
    APILineEx(dc, 5, 5, 9, 9, Black);
    // Width and height are distances between edges, so a rectangle of 4 by 3 at 12, 12 has its far
    // edges on column 16 and row 15 and covers 5 by 4 pixels.
    ApiRectangle(dc, 12, 12, 4, 3, Black);
    dc.end();
    EXPECT_EQ(at(image, 2, 3), Black);
    EXPECT_EQ(at(image, 7, 3), Black);
    EXPECT_EQ(at(image, 8, 3), White);
    EXPECT_EQ(at(image, 8, 10), Black);
    EXPECT_EQ(at(image, 2, 10), White);
    EXPECT_EQ(at(image, 8, 8), Black);
    EXPECT_EQ(at(image, 9, 9), White);
    for (const QPoint p : { QPoint(12, 12), QPoint(16, 12), QPoint(16, 15), QPoint(12, 15) })
        EXPECT_EQ(at(image, p.x(), p.y()), Black);
    EXPECT_EQ(at(image, 14, 13), White);
}

TEST(Drawing, GradientSkipsLineZeroAndCylinderTurnsBack)
{
    QImage image(4, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter dc(&image);
    DrawGradientLines(dc, Black, platform::rgb(100, 100, 100), { 0, 0, 4, 5 }, true);
    // A paint device takes one painter at a time, so this one has to end before the second opens
    // on the same image.
    dc.end();
    EXPECT_EQ(at(image, 0, 0), White);
    // Row i is i fifths of the way, so row 1 is 100 / 5 = 20 and row 4 is 80. The target colour
    // itself is not reached inside the rectangle, and row 0 keeps what was there before.
    EXPECT_EQ(at(image, 0, 1), platform::rgb(20, 20, 20));
    EXPECT_EQ(at(image, 3, 4), platform::rgb(80, 80, 80));
    EXPECT_EQ(at(image, 0, 5), White);

    image.fill(Qt::white);
    QPainter cylinder(&image);
    // Ratio 3 over 12 rows: A to B over the first 4, then B to A over 9 rows from row 3.
    DrawGradCilinder(cylinder, Black, platform::rgb(120, 120, 120), { 0, 0, 4, 12 }, true, 3);
    cylinder.end();
    EXPECT_EQ(at(image, 0, 1), platform::rgb(30, 30, 30));
    EXPECT_EQ(at(image, 0, 4), platform::rgb(107, 107, 107));
    EXPECT_EQ(at(image, 0, 11), platform::rgb(13, 13, 13));
}

TEST(TitleBar, HeightsPerStyle)
{
    QFont small;
    small.setPixelSize(8);
    EXPECT_EQ(BaseTitleHeight(small, 16), 31) << "raised to IconSize + 15";
    EXPECT_EQ(BaseTitleHeight(small, 30), 45);
    QFont large;
    large.setPixelSize(40);
    // The height is the larger of two measures: the font's height plus 10 and the icon size plus
    // 15. At 40 pixels the font wins, while the 8-pixel font above loses to the icon.
    EXPECT_EQ(BaseTitleHeight(large, 16), QFontMetrics(large).height() + 10);
    for (int style = 0; style < StyleCount; ++style)
        EXPECT_EQ(titleHeightFor(style, 31), style == 1 ? 41 : 31);
    EXPECT_EQ(ButtonTop(0, 31), 6) << "nearest(6.5) is 6";
    EXPECT_EQ(ButtonTop(1, 41), 15);
}

namespace {

// One expected picture: a style, a theme and whether the window is active, with six sampled rows.
// The values have red in the low byte, like Colour.
struct BandCase
{
    int style;
    int theme;
    bool active;
    // Colours at rows 0, 3, 8, 15, 25 and TitleHeight − 1.
    std::array<Colour, 6> rows;
};

// Worked out from the band table, the themes and the blending at weight 190.
const BandCase bandCases[] = {
    { 0, 0, true, { 0xAC7835, 0xDDBE9A, 0xEFD7BF, 0xD6B38B, 0xB28040, 0xA0661A } },
    { 0, 0, false, { 0xC19A68, 0xE6CEB4, 0xF3E2D0, 0xE0C7A8, 0xC5A071, 0xB88D55 } },
    { 0, 1, true, { 0x867878, 0xCCC2C2, 0xE6DEDE, 0xC2B7B7, 0x8E8080, 0x746565 } },
    { 0, 1, false, { 0xA59A9A, 0xD9D2D2, 0xEDE7E7, 0xD2CACA, 0xABA1A1, 0x988C8C } },
    { 0, 2, true, { 0x54775E, 0xA9C5BA, 0xC8E2DC, 0x9CB9AC, 0x5E8068, 0x3E6346 } },
    { 0, 2, false, { 0x809A87, 0xBFD4CB, 0xD6EAE5, 0xB6CBC1, 0x87A08E, 0x708A75 } },
    { 0, 3, true, { 0x64827B, 0xB9C9C6, 0xD9E3E2, 0xADBFBB, 0x6E8A83, 0x4E7068 } },
    { 0, 3, false, { 0x8CA29D, 0xCBD7D5, 0xE2EAE9, 0xC2CFCC, 0x93A8A3, 0x7C958E } },
    { 0, 4, true, { 0x34748C, 0x78BED1, 0x91D9EB, 0x6EB3C7, 0x3C7C94, 0x23607A } },
    { 0, 4, false, { 0x6897A9, 0x9ACEDD, 0xADE3F0, 0x93C6D5, 0x6D9DAF, 0x5B899C } },
    { 1, 0, true, { 0xF3DDC7, 0xD2AE83, 0xAA7530, 0xF7E2CF, 0xD4B086, 0xA0661A } },
    { 1, 0, false, { 0xF6E5D5, 0xDEC3A3, 0xBF9865, 0xF9EADB, 0xDFC4A5, 0xB88D54 } },
    { 1, 1, true, { 0xEBE3E3, 0xBDB2B2, 0x837474, 0xF1E9E9, 0xBFB4B4, 0x746464 } },
    { 1, 1, false, { 0xF0EBEB, 0xCEC6C6, 0xA39898, 0xF5EFEF, 0xCFC7C7, 0x988C8C } },
    { 1, 2, true, { 0xCEE8E3, 0x96B4A5, 0x507359, 0xD5EEEA, 0x99B6A8, 0x3E6346 } },
    { 1, 2, false, { 0xDBEEEA, 0xB1C7BC, 0x7D9784, 0xE0F3EF, 0xB3C9BE, 0x708A75 } },
    { 1, 3, true, { 0xDFE8E7, 0xA6B9B5, 0x607F77, 0xE6EEED, 0xA9BCB8, 0x4E7067 } },
    { 1, 3, false, { 0xE7EEEE, 0xBDCBC8, 0x89A09A, 0xECF2F2, 0xBFCDCA, 0x7C958E } },
    { 1, 4, true, { 0x96DFF0, 0x69ADC2, 0x317089, 0x9BE4F5, 0x6BB0C4, 0x23607A } },
    { 1, 4, false, { 0xB1E7F4, 0x8FC2D1, 0x6595A7, 0xB5EBF8, 0x91C4D3, 0x5B899C } },
    { 2, 0, true, { 0xEAD0B5, 0xCDA678, 0x9C6113, 0x9C6113, 0x9C6113, 0x9C6113 } },
    { 2, 0, false, { 0xEFDCC8, 0xDABD9A, 0xB5894F, 0xB5894F, 0xB5894F, 0xB5894F } },
    { 2, 1, true, { 0xDFD6D6, 0xB5AAAA, 0x6F5F5F, 0x6F5F5F, 0x6F5F5F, 0x6F5F5F } },
    { 2, 1, false, { 0xE7E1E1, 0xC8C0C0, 0x948888, 0x948888, 0x948888, 0x948888 } },
    { 2, 2, true, { 0xBFDAD2, 0x8CAB9B, 0x385D3F, 0x385D3F, 0x385D3F, 0x385D3F } },
    { 2, 2, false, { 0xD0E4DE, 0xAAC0B4, 0x6B8670, 0x6B8670, 0x6B8670, 0x6B8670 } },
    { 2, 3, true, { 0xD0DCDA, 0x9DB2AD, 0x486B62, 0x486B62, 0x486B62, 0x486B62 } },
    { 2, 3, false, { 0xDCE5E4, 0xB6C6C2, 0x77918A, 0x77918A, 0x77918A, 0x77918A } },
    { 2, 4, true, { 0x8AD1E3, 0x62A5BA, 0x1E5B75, 0x1E5B75, 0x1E5B75, 0x1E5B75 } },
    { 2, 4, false, { 0xA8DDEA, 0x8ABCCC, 0x578598, 0x578598, 0x578598, 0x578598 } },
    { 3, 0, true, { 0xFBE8D7, 0xF2DBC4, 0xE2C5A4, 0xCDA678, 0xAE7B39, 0x9F6519 } },
    { 3, 0, false, { 0xFCEEE1, 0xF5E4D3, 0xE9D4BC, 0xDABD9A, 0xC39C6B, 0xB78C54 } },
    { 3, 1, true, { 0xF7EFEF, 0xEAE1E1, 0xD4CACA, 0xB5AAAA, 0x897B7B, 0x736464 } },
    { 3, 1, false, { 0xF9F4F4, 0xEFE9E9, 0xDFD8D8, 0xC8C0C0, 0xA89D9D, 0x978B8B } },
    { 3, 2, true, { 0xDCF4F1, 0xCCE6E0, 0xB1CDC3, 0x8CAB9B, 0x587A62, 0x3D6245 } },
    { 3, 2, false, { 0xE5F7F5, 0xD9ECE8, 0xC6DAD2, 0xAAC0B4, 0x839C8A, 0x6F8A74 } },
    { 3, 3, true, { 0xEDF4F3, 0xDDE6E5, 0xC2D0CE, 0x9DB2AD, 0x68857E, 0x4D6F67 } },
    { 3, 3, false, { 0xF1F7F6, 0xE5EDEC, 0xD2DCDA, 0xB6C6C2, 0x8FA59F, 0x7B948E } },
    { 3, 4, true, { 0xA1EAFB, 0x94DCEE, 0x7FC5D8, 0x62A5BA, 0x37778F, 0x226079 } },
    { 3, 4, false, { 0xB9F0FC, 0xAFE5F2, 0xA0D4E2, 0x8ABCCC, 0x6A9AAB, 0x5A889B } },
    { 4, 0, true, { 0xE2C4A3, 0xB8894D, 0xEFD7BF, 0xD6B38B, 0xB28040, 0xA0661A } },
    { 4, 0, false, { 0xE9D3BB, 0xCAA77A, 0xF3E2D0, 0xE0C7A8, 0xC5A071, 0xB88D55 } },
    { 4, 1, true, { 0xD3C9C9, 0x978A8A, 0xE6DEDE, 0xC2B7B7, 0x8E8080, 0x746565 } },
    { 4, 1, false, { 0xDED7D7, 0xB2A8A8, 0xEDE7E7, 0xD2CACA, 0xABA1A1, 0x988C8C } },
    { 4, 2, true, { 0xB1CCC2, 0x688A74, 0xC8E2DC, 0x9CB9AC, 0x5E8068, 0x3E6346 } },
    { 4, 2, false, { 0xC5DAD2, 0x8FA797, 0xD6EAE5, 0xB6CBC1, 0x87A08E, 0x708A75 } },
    { 4, 3, true, { 0xC1D0CD, 0x79938D, 0xD9E3E2, 0xADBFBB, 0x6E8A83, 0x4E7068 } },
    { 4, 3, false, { 0xD1DCDA, 0x9BAFAA, 0xE2EAE9, 0xC2CFCC, 0x93A8A3, 0x7C958E } },
    { 4, 4, true, { 0x7EC5D8, 0x45859C, 0x91D9EB, 0x6EB3C7, 0x3C7C94, 0x23607A } },
    { 4, 4, false, { 0x9FD4E2, 0x74A4B5, 0xADE3F0, 0x93C6D5, 0x6D9DAF, 0x5B899C } },
    { 5, 0, true, { 0xFFF6EE, 0xD9C5B1, 0xCDA678, 0x9C6113, 0x9C6113, 0x9C6113 } },
    { 5, 0, false, { 0xFFF8F3, 0xDCCDBE, 0xD9BD9A, 0xB5894F, 0xB5894F, 0xB5894F } },
    { 5, 1, true, { 0xFDFAFA, 0xD3CBCB, 0xB5A9A9, 0x6F5F5F, 0x6F5F5F, 0x6F5F5F } },
    { 5, 1, false, { 0xFEFBFB, 0xD7D2D2, 0xC8BFBF, 0x948888, 0x948888, 0x948888 } },
    { 5, 2, true, { 0xF0FCFB, 0xB8CFCA, 0x8CAB9B, 0x385D3F, 0x385D3F, 0x385D3F } },
    { 5, 2, false, { 0xF4FDFC, 0xC4D5D1, 0xAAC0B4, 0x6B8670, 0x6B8670, 0x6B8670 } },
    { 5, 3, true, { 0xF9FCFC, 0xC7D0CF, 0x9DB1AD, 0x486B62, 0x486B62, 0x486B62 } },
    { 5, 3, false, { 0xFAFDFD, 0xCFD5D4, 0xB6C5C2, 0x77918A, 0x77918A, 0x77918A } },
    { 5, 4, true, { 0xD2F7FF, 0x86C7D6, 0x61A5BA, 0x1E5B75, 0x1E5B75, 0x1E5B75 } },
    { 5, 4, false, { 0xDEF9FF, 0x9ECEDA, 0x89BCCB, 0x578598, 0x578598, 0x578598 } },
};

} // namespace

TEST(TitleBar, BandColoursPerStyleThemeAndActivation)
{
    for (const BandCase &c : bandCases) {
        const ThemePair colours = paintingColours(SetDefaultThemeColor(c.theme), c.active);
        const TitleBarScene s = scene(c.style, colours);
        const QImage image = render(s);
        // The last sample follows the style's own height, so it is row 40 for style 1 and row 30
        // elsewhere.
        const int rows[] = { 0, 3, 8, 15, 25, s.titleHeight - 1 };
        // Column 60 lies clear of the side borders and, in style 1, of the grip, which starts at
        // column 133. The scene has no caption or buttons, so the bands lie bare here.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(hex(at(image, 60, rows[i])), hex(c.rows[i]))
                << "style " << c.style << " theme " << c.theme << " active " << c.active << " row "
                << rows[i];
    }
}

TEST(TitleBar, GripDotsOfStyleOne)
{
    const ThemePair colours = SetDefaultThemeColor(0);
    const QImage image = render(scene(1, colours));
    // The grip is 34 pixels wide and centred: (300 - 34) / 2 = 133.
    const int x0 = nearest((W - 34) / 2.0);
    const Colour shade = darkShade(colours.dark);
    EXPECT_EQ(at(image, x0, 2), shade);
    // A dot covers three by three pixels, offsets 0 to 2 in columns and rows 2 to 4. Its light
    // copy lies one pixel further right and down, so offset 3 on row 5 shows the light colour.
    EXPECT_EQ(at(image, x0 + 2, 4), shade);
    EXPECT_EQ(at(image, x0 + 3, 5), colours.light) << "the light outline one pixel right and down";
    // The ninth dot is 8 steps after the first, which makes the step 4 pixels.
    EXPECT_EQ(at(image, x0 + 32, 2), shade) << "the ninth dot";
}

TEST(TitleBar, BorderShadowAndCorners)
{
    const ThemePair colours = SetDefaultThemeColor(0);
    const TitleBarScene s = scene(0, colours);
    const QImage image = render(s);
    const int T = s.titleHeight;
    const Colour dark = colours.dark;
    const Colour shade = darkShade(dark);
    struct Pixel
    {
        int x, y;
        Colour colour;
    };
    // The shadow starts at about half the background's brightness: red goes from 237 to 237 * 128
    // / 255 = 119.
    const Colour shadowTop = BlendColor(Background, Black, 128);
    // Works out row i of the shadow, channel by channel, as i eighths of the way back to the
    // background. Red on row 1 is 119 + 118 / 8 = 133.75, so 134. At i = 8 the background is
    // reached, which is why row T + 8 is expected to be plain.
    auto shadowRow = [&](int i) {
        int parts[3];
        for (int c = 0; c < 3; ++c) {
            const int from = (shadowTop >> (8 * c)) & 0xFF;
            const int to = (Background >> (8 * c)) & 0xFF;
            parts[c] = nearest(from + (to - from) * i / 8.0);
        }
        return platform::rgb(parts[0], parts[1], parts[2]);
    };
    // Left, right and bottom edges are two dark lines and one of the darker shade. Below the title
    // bar the inside corners are stepped: on the left the shade sits on column 5 in row T, 4 in
    // row T + 1 and 3 in row T + 2, with dark up to it, and the right side mirrors this.
    const Pixel pixels[] = {
        { 0, 100, dark },
        { 1, 100, dark },
        { 2, 100, shade },
        { 3, 100, Background },
        { W - 1, 100, dark },
        { W - 2, 100, dark },
        { W - 3, 100, shade },
        { 150, H - 1, dark },
        { 150, H - 2, dark },
        { 150, H - 3, shade },
        { 0, T, dark },
        { 4, T, dark },
        { 5, T, shade },
        { W - 6, T, shade },
        { W - 5, T, dark },
        { 2, T + 1, dark },
        { 2, T + 2, dark },
        { 3, T + 1, dark },
        { W - 3, T + 1, dark },
        { W - 3, T + 2, dark },
        { W - 4, T + 1, dark },
        { 4, T + 1, shade },
        { 3, T + 2, shade },
        { W - 5, T + 1, shade },
        { W - 4, T + 2, shade },
        { 150, T + 1, shadowRow(1) },
        { 150, T + 7, shadowRow(7) },
        { 150, T + 8, Background },
    };
    for (const Pixel &p : pixels)
        EXPECT_EQ(hex(at(image, p.x, p.y)), hex(p.colour)) << p.x << "," << p.y;

    TitleBarScene flat = s;
    flat.titleBarShadow = false;
    // Style 3 has the same title height as style 0, so the copied scene stays consistent without
    // setting the height again.
    flat.style = 3;
    const QImage plain = render(flat);
    EXPECT_EQ(at(plain, 150, T + 1), shade) << "the inner border's top edge, no longer under the shadow";
    EXPECT_EQ(at(plain, 150, T + 2), Background);
    EXPECT_EQ(at(plain, 150, T), dark) << "only the first line without the shadow";
}

namespace {

struct GlyphCase
{
    int style;
    int button;
    ButtonState state;
    bool maximized;
    // Pixels relative to the button's top-left and whether they are glyph-coloured.
    std::vector<std::pair<QPoint, bool>> pixels;
};

} // namespace

TEST(TitleBar, CaptionButtonGlyphsInEachState)
{
    const ThemePair colours = SetDefaultThemeColor(0);
    // A cross: one arm passes through 6, 5 and 13, 12, the other through 13, 5 and 5, 13.
    const std::vector<std::pair<QPoint, bool>> close { { { 6, 5 }, true }, { { 13, 12 }, true },
        { { 5, 13 }, true }, { { 13, 5 }, true }, { { 14, 14 }, false }, { { 9, 3 }, false } };
    const std::vector<std::pair<QPoint, bool>> maximize { { { 4, 5 }, true }, { { 14, 5 }, true },
        { { 15, 5 }, false }, { { 4, 14 }, true }, { { 14, 14 }, true }, { { 9, 10 }, false } };
    // Two overlapping windows: 7, 4 and 15, 10 belong to the rear one, 3, 15 and 11, 15 to the
    // front one.
    const std::vector<std::pair<QPoint, bool>> restore { { { 7, 4 }, true }, { { 15, 10 }, true },
        { { 3, 15 }, true }, { { 11, 15 }, true }, { { 16, 4 }, false }, { { 6, 12 }, false } };
    const std::vector<std::pair<QPoint, bool>> minimize { { { 5, 11 }, true }, { { 13, 13 }, true },
        { { 14, 12 }, false }, { { 5, 10 }, false } };
    const GlyphCase cases[] = {
        { 0, CloseBtn, ButtonState::Normal, false, close },
        { 0, MaxBtn, ButtonState::Normal, false, maximize },
        { 0, MaxBtn, ButtonState::Normal, true, restore },
        { 0, MinBtn, ButtonState::Normal, false, minimize },
        { 0, CloseBtn, ButtonState::Hot, false, close },
        { 5, CloseBtn, ButtonState::Normal, false, close },
        { 5, MinBtn, ButtonState::Hot, false, minimize },
        { 2, MaxBtn, ButtonState::Pressed, false, maximize },
    };
    for (const GlyphCase &c : cases) {
        TitleBarScene s = scene(c.style, colours);
        for (CaptionButton &b : s.buttons)
            b.shown = true;
        s.maximized = c.maximized;
        // Positions depend on which buttons are shown, so this comes after the flags. render() and
        // the pixel offsets below both use the result.
        placeCaptionButtons(s);
        QImage image = render(s);
        QPainter dc(&image);
        // Draws one button over the finished bar in the wanted state, so the neighbours keep the
        // look that render() gave them.
        DrawCaptionBtns(dc, s, c.state, colours.dark, c.button);
        dc.end();
        // Styles 2 and 5 are dark behind the buttons, so an idle glyph is light there. A hot or
        // pressed button has its own pale fill, and the glyph turns dark on it.
        const bool lightGlyph = c.state == ButtonState::Normal && (c.style == 2 || c.style == 5);
        const Colour glyph = lightGlyph ? colours.light : colours.dark;
        // A pressed button moves one pixel right and down with its glyph, frame and fill, so each
        // position tested below moves along.
        const int shift = c.state == ButtonState::Pressed ? 1 : 0;
        const CaptionButton &b = s.buttons[c.button];
        for (const auto &[p, isGlyph] : c.pixels) {
            const Colour seen = at(image, b.left + p.x() + shift, b.top + p.y() + shift);
            if (isGlyph)
                EXPECT_EQ(hex(seen), hex(glyph))
                    << "style " << c.style << " button " << c.button << " at " << p.x() << "," << p.y();
            else
                EXPECT_NE(hex(seen), hex(glyph))
                    << "style " << c.style << " button " << c.button << " at " << p.x() << "," << p.y();
        }
        if (c.state != ButtonState::Normal) {
            // Hot and pressed buttons get a frame, black in styles 2 and 5 and the darker shade
            // elsewhere. Its far edges lie at left + width and top + height, one pixel beyond the
            // button's own size.
            const Colour frame = (c.style == 2 || c.style == 5) ? Black : darkShade(colours.dark);
            EXPECT_EQ(hex(at(image, b.left + 1 + shift, b.top + shift)), hex(frame));
            EXPECT_EQ(hex(at(image, b.left + shift, b.top + 1 + shift)), hex(frame));
            EXPECT_EQ(hex(at(image, b.left + 1 + shift, b.top + b.height + shift)), hex(frame)) << "bottom";
            EXPECT_EQ(hex(at(image, b.left + b.width + shift, b.top + 1 + shift)), hex(frame)) << "right";
            EXPECT_NE(hex(at(image, b.left + shift, b.top + shift)), hex(frame)) << "the corners stay open";
            EXPECT_NE(hex(at(image, b.left + b.width + shift, b.top + b.height + shift)), hex(frame))
                << "the corners stay open";
            // The fill: from the blended colour towards white over the first nine rows.
            const Colour from = BlendColor(colours.dark, White, 128);
            // The first row inside the frame is one ninth of the way from the blended colour to
            // white. A channel of 138, for instance, becomes 138 + 117 / 9 = 151. The expected
            // colour is computed in place, since it depends on the theme's dark colour.
            EXPECT_EQ(hex(at(image, b.left + 2 + shift, b.top + 1 + shift)), hex([&] {
                int parts[3];
                for (int k = 0; k < 3; ++k) {
                    const int f = (from >> (8 * k)) & 0xFF;
                    parts[k] = nearest(f + (255 - f) / 9.0);
                }
                return platform::rgb(parts[0], parts[1], parts[2]);
            }()));
        }
    }
}

TEST(TitleBar, ButtonsSitRightToLeftAndHitTestIsStrict)
{
    TitleBarScene s = scene(0, SetDefaultThemeColor(0));
    s.buttons[CloseBtn].shown = true;
    s.buttons[MinBtn].shown = true;
    placeCaptionButtons(s);
    EXPECT_EQ(s.buttons[CloseBtn].left, W - 24);
    // The buttons stand 21 pixels apart. The maximize button is not shown and leaves no gap, so
    // minimize takes the place next to close, at 255 instead of 234.
    EXPECT_EQ(s.buttons[MinBtn].left, W - 45);
    // Two rows below the 6 that ButtonTop gives for this style and height.
    EXPECT_EQ(s.buttons[CloseBtn].top, 8);
    EXPECT_EQ(s.leftmostButton, MinBtn);
    const int left = s.buttons[CloseBtn].left;
    EXPECT_EQ(HitTestCaptionBtn(s, left + 1, 9), CloseBtn);
    // The edges do not count: with a left edge of 276 and a top of 8, columns 277 to 293 and rows
    // 9 to 25 hit, while column 294 or row 8 gives -1.
    EXPECT_EQ(HitTestCaptionBtn(s, left, 9), -1);
    EXPECT_EQ(HitTestCaptionBtn(s, left + 17, 25), CloseBtn);
    EXPECT_EQ(HitTestCaptionBtn(s, left + 18, 9), -1);
    EXPECT_EQ(HitTestCaptionBtn(s, left + 5, 8), -1);
    EXPECT_EQ(HitTestCaptionBtn(s, W - 40, 12), MinBtn);
}

TEST(TitleBar, CaptionIsTrimmedWithDots)
{
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QString caption = QStringLiteral("VocalioVar2.1   朗读精灵 Morlenta");
    // A caption exactly as wide as the space is returned unchanged; the dots appear when it does
    // not fit.
    EXPECT_EQ(TrimWord(caption, metrics.horizontalAdvance(caption), metrics), caption);
    const QString trimmed = TrimWord(caption, 80, metrics);
    EXPECT_TRUE(trimmed.endsWith(QStringLiteral("...")));
    EXPECT_LE(metrics.horizontalAdvance(trimmed), 80);
    // The kept part is the trimmed text without its three dots. One more character plus the dots
    // has to be too wide, which proves that nothing was cut needlessly.
    const QString longer = caption.left(trimmed.size() - 3 + 1) + QStringLiteral("...");
    EXPECT_GT(metrics.horizontalAdvance(longer), 80) << "the longest remainder that fits";
    // When not even the dots fit, the result is empty rather than a part of the dots.
    EXPECT_EQ(TrimWord(caption, metrics.horizontalAdvance(QStringLiteral("...")) - 1, metrics), QString());

    TitleBarScene s = scene(0, SetDefaultThemeColor(0));
    s.buttons[CloseBtn].shown = true;
    placeCaptionButtons(s);
    const QRect rect = captionRect(s);
    EXPECT_EQ(rect.left(), 9);
    EXPECT_EQ(rect.top(), 4);
    // QRect::right() is the last column inside, hence the + 1. The close button starts at 276, so
    // the text area ends at 264, 12 pixels before it.
    EXPECT_EQ(rect.right() + 1, s.buttons[CloseBtn].left - 12);
    EXPECT_EQ(rect.bottom() + 1, 31);
    s.icon = QPixmap(16, 16);
    // The icon pushes the text to the right by its 16 pixels and a gap of 6. With an icon the
    // right end also moves 6 pixels nearer to the button, to 270.
    EXPECT_EQ(captionRect(s).left(), 9 + 16 + 6);
    EXPECT_EQ(captionRect(s).right() + 1, s.buttons[CloseBtn].left - 12 + 6);
}

TEST(TitleBar, CaptionDrawnLightWithDarkCopyExceptStylesTwoAndFive)
{
    for (int style : { 0, 2 }) {
        const ThemePair colours = SetDefaultThemeColor(0);
        TitleBarScene s = scene(style, colours);
        // Solid block characters give broad areas in the exact text colour, which thin letters
        // might not.
        s.captionText = QStringLiteral("██████");
        s.font.setPixelSize(14);
        // Without antialiasing each copy's pixels keep their exact colour.
        s.font.setStyleStrategy(QFont::NoAntialias);
        const QImage image = render(s);
        const QRect rect = captionRect(s);
        bool sawLight = false;
        bool sawShade = false;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            // Starts one column before the text area, because the dark copy is shifted to the left
            // by a pixel.
            for (int x = rect.left() - 1; x < rect.left() + 60; ++x) {
                sawLight |= at(image, x, y) == colours.light;
                sawShade |= at(image, x, y) == darkShade(colours.dark);
            }
        }
        // In style 0 the dark copy, one pixel up and left, leaves the light text's lower and right
        // edges in sight.
        EXPECT_TRUE(sawLight) << style;
        // Style 2 draws its caption without the dark copy, so the shade must not appear there at
        // all.
        EXPECT_EQ(sawShade, style == 0) << style;
    }
}

TEST(TitleBar, InactiveColoursAndThemeSchemes)
{
    const ThemePair blue = SetDefaultThemeColor(0);
    const ThemePair inactive = paintingColours(blue, false);
    // An inactive window keeps 190 parts of 255 of both colours and takes the rest from white, so
    // the pair pales together.
    EXPECT_EQ(inactive.dark, BlendColor(blue.dark, White, 190));
    EXPECT_EQ(inactive.light, BlendColor(blue.light, White, 190));
    EXPECT_EQ(paintingColours(blue, true).dark, blue.dark);
    ThemePair pair;
    // The pair is filled in through the reference and the result tells whether the scheme name was
    // known. The pair may be used after true alone; "Royale" gives false.
    ASSERT_TRUE(schemeThemePair(QStringLiteral("Metallic"), pair));
    EXPECT_EQ(pair.dark, platform::rgb(95, 95, 111));
    ASSERT_TRUE(schemeThemePair(QStringLiteral("HomeStead"), pair));
    EXPECT_EQ(pair.light, platform::rgb(247, 249, 225));
    EXPECT_FALSE(schemeThemePair(QStringLiteral("Royale"), pair));
}

TEST(TitleBar, HighDensityDrawsTheSameBarWithFinerTextAndGlyphs)
{
    // At two device pixels per pixel every band, border and shadow pixel is the scale-1 pixel it
    // covers, while the caption and the slanted glyph lines are drawn at the device's own
    // resolution instead of being pixel-doubled.
    TitleBarScene s = scene(0, SetDefaultThemeColor(0));
    s.captionText = QStringLiteral("朗读精灵 VocalioVar2.1");
    for (int i = 0; i < 3; ++i)
        s.buttons[i].shown = true;
    // The three buttons are placed from the right, so minimize ends up as the leftmost. Both
    // renderings use these same positions, as the layout stays in logical pixels.
    placeCaptionButtons(s);
    const QImage single = render(s);
    // Changes the image's resolution and nothing in the layout: 300 by 200 units become 600 by 400
    // device pixels.
    s.pixelRatio = 2;
    const QImage dense = render(s);
    ASSERT_EQ(dense.size(), QSize(2 * W, 2 * H));
    EXPECT_EQ(dense.devicePixelRatio(), 2);

    // Widened by one pixel up and to the left, because the caption's dark copy reaches that far
    // out of its rectangle.
    const QRect caption = captionRect(s).adjusted(-1, -1, 0, 0);
    // Spans from the leftmost button to the window's right edge over the 18 rows of the buttons,
    // so it takes in the three glyphs.
    QRect glyphs(s.buttons[MinBtn].left, s.buttons[0].top, W - s.buttons[MinBtn].left, 18);
    int finer = 0;
    int finerInGlyphs = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const Colour expected = at(single, x, y);
            const bool drawn = caption.contains(x, y) || glyphs.contains(x, y);
            // The four device pixels that make up one logical pixel. Outside the text and glyph
            // areas they must match the single-scale pixel exactly; inside, a difference is
            // counted as finer drawing.
            for (const QPoint d : { QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1) }) {
                const Colour actual = at(dense, 2 * x + d.x(), 2 * y + d.y());
                if (!drawn)
                    ASSERT_EQ(hex(actual), hex(expected)) << x << "," << y;
                else if (actual != expected)
                    ++(glyphs.contains(x, y) ? finerInGlyphs : finer);
            }
        }
    }
    // Lower limits instead of exact counts, since the shapes of the letters depend on the font in
    // use. If the text were merely doubled, the count would be 0.
    EXPECT_GT(finer, 100) << "the caption is drawn at the device's resolution";
    EXPECT_GT(finerInGlyphs, 10) << "so are the slanted lines of the close glyph";
}
