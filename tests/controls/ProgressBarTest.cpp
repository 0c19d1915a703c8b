/*
 * Checks the progress bar by reading single pixels back and comparing them with colours and
 * positions worked out by hand. Most tests build a Bar, let its at() set Value, which redraws the
 * internal buffer, and take a copy of that buffer through pDraw. The other setters mostly just
 * store their setting, so the order of calls matters: Value goes last. Further tests call the
 * drawing functions directly, put the bar in a real window to watch paint events and its mask, or
 * pass settings through property bags.
 */
#include "Pixels.h"

#include <OleColor.h>
#include <ProgressBarDrawing.h>
#include <PropertyBag.h>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <XP_ProgressBar.h>
#include <gtest/gtest.h>

using namespace controls;

namespace {

// The updater's bar colour, RGB 49, 106, 197.
constexpr Colour Blue = 0xC56A31;
// Colours keep red in the low byte, so the hexadecimal digits read blue, green, red: E7 is 231, C1
// is 193 and AA is 170.
constexpr Colour Pale = 0xE7C1AA; // LightenColor(Blue, 150): RGB 170, 193, 231
// The greys of the border from the outside in: 104 is the outermost line, 190 appears on the
// second row of the top edge alone, and 239 is the innermost line.
constexpr Colour Grey104 = 0x686868;
constexpr Colour Grey190 = 0xBEBEBE;
constexpr Colour Grey239 = 0xEFEFEF;

// The bar's buffer as it would reach the screen, through pDraw.
QImage picture(const XP_ProgressBar &bar)
{
    QImage image(bar.size(), QImage::Format_RGB32);
    // Black is neither the fill nor the background colour, so a pixel that pDraw leaves out cannot
    // pass for either.
    image.fill(Qt::black);
    QPainter dc(&image);
    bar.pDraw(dc, 0, 0, bar.width(), bar.height(), 0, 0);
    return image;
}

struct Bar
{
    // Scrolling 0 draws blocks, 1 a solid fill and 2 the searching chunks. These setters do not
    // redraw, so a picture shows them once setValue or setShowText has run.
    explicit Bar(QSize size, int orientation = 0, int scrolling = 1)
    {
        bar.resize(size);
        bar.setColor(static_cast<platform::OLE_COLOR>(Blue));
        bar.setOrientation(orientation);
        bar.setScrolling(scrolling);
    }
    QImage at(int value)
    {
        bar.setValue(value);
        return picture(bar);
    }
    XP_ProgressBar bar;
};

// The first column of the solid core that is not the bar colour, along the middle row.
int filledUpTo(const QImage &image)
{
    // Columns 0 and 1 belong to the border, so the scan starts at 2. The result is an exclusive
    // end: with columns 2 to 159 in the bar colour it is 160.
    const int y = image.height() / 2;
    int x = 2;
    while (x < image.width() && ::at(image, x, y) == Blue)
        ++x;
    return x == 2 ? 0 : x;
}

// The first row of the solid core that is the bar colour, down the middle column.
int filledFrom(const QImage &image)
{
    const int x = image.width() / 2;
    for (int y = 0; y < image.height(); ++y)
        if (::at(image, x, y) == Blue)
            return y;
    // An empty bar gives the height, which is also where fillTop puts the top edge of an empty
    // fill.
    return image.height();
}

// Paint events that reach a widget.
class PaintCounter : public QObject
{
public:
    // The widget does not own the filter. Qt drops it from the widget when the counter is
    // destroyed, so a counter on the stack may go before its widget.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false passes the event on, so the widget still paints itself; true would
        // swallow the paint being counted.
        return false;
    }
};

} // namespace

TEST(ProgressBar, LightensEachChannelTowardsWhite)
{
    // A channel c becomes c + (255 - c) * amount / 255 with the fraction dropped. For amount 150,
    // green goes from 106 to 106 + 87.6 = 193.6, which gives 193; amount 0 changes nothing and 255
    // reaches white.
    const std::tuple<int, Colour> cases[] = {
        { 0, Blue },
        { 150, platform::rgb(170, 193, 231) },
        { 220, platform::rgb(226, 234, 247) },
        { 200, platform::rgb(210, 222, 242) },
        { 255, White },
    };
    for (const auto &[amount, expected] : cases)
        EXPECT_EQ(hex(LightenColor(Blue, amount)), hex(expected)) << "amount " << amount;
    EXPECT_EQ(LightenColor(Blue, 150), Pale);
}

TEST(ProgressBar, HorizontalFillEndsOnMultiplesOfTenAt353Pixels)
{
    Bar b(QSize(353, 25));
    // The end is the value's share of 353 cut down to a multiple of 10: 47 gives 165.91 and so
    // 160, and 100 gives 353 and so 350. Values outside 0 to 100 draw like the nearest limit, yet
    // Value() still returns the number that was set.
    const std::pair<int, int> cases[] = { { -5, 0 }, { 0, 0 }, { 3, 10 }, { 4, 10 }, { 5, 10 }, { 47, 160 },
        { 50, 170 }, { 99, 340 }, { 100, 350 }, { 150, 350 } };
    for (const auto &[value, end] : cases) {
        EXPECT_EQ(filledUpTo(b.at(value)), end) << "Value " << value;
        EXPECT_EQ(b.bar.Value(), value) << "the number set is kept";
    }
}

TEST(ProgressBar, VerticalFillRisesFromTheBottomIn10PixelSteps)
{
    Bar b(QSize(25, 100), 1);
    // The top edge goes to the nearest ten here, while the horizontal fill is cut down: value 1
    // puts it at 99, which becomes 100 and shows nothing, and value 99 puts it at 1, which becomes
    // 0.
    const std::pair<int, int> cases[] = { { 0, 100 }, { 1, 100 }, { 50, 50 }, { 99, 0 }, { 100, 0 } };
    for (const auto &[value, top] : cases) {
        EXPECT_EQ(fillTop(fillFraction(value, 0, 100), 100), top) << "Value " << value;
        EXPECT_EQ(filledFrom(b.at(value)), std::max(top, 3))
            << "the border covers rows 0 to 2; Value " << value;
    }
}

TEST(ProgressBar, EqualMaxAndMinDrawFullOnlyAboveMin)
{
    // The arguments are value, Min and Max. With Max equal to Min there is no range to divide by,
    // so the result is 1 above Min and 0 at or below it.
    EXPECT_EQ(fillFraction(5, 5, 5), 0);
    EXPECT_EQ(fillFraction(6, 5, 5), 1);
    EXPECT_EQ(fillFraction(4, 5, 5), 0);
    // The range from INT32_MIN to INT32_MAX is 4294967295, too large for 32-bit signed arithmetic.
    EXPECT_EQ(fillFraction(INT32_MAX, INT32_MIN, INT32_MAX), 1) << "no overflow";
}

TEST(ProgressBar, BlocksAreEightPixelsBetweenTwoPixelWhiteGaps)
{
    Bar b(QSize(353, 25), 0, 0);
    const QImage image = b.at(50);
    for (int x = 2; x < 170; ++x) {
        // The pattern repeats every 10 columns from column 2: columns 2 to 9 are a block, 10 and
        // 11 a gap. Value 50 fills up to 170, so the last block is 162 to 169.
        const bool gap = (x - 2) % 10 >= 8;
        EXPECT_EQ(hex(at(image, x, 12)), hex(gap ? White : Blue)) << "column " << x;
        if (gap) {
            EXPECT_EQ(hex(at(image, x, 3)), hex(White)) << "gaps run the full height, column " << x;
        }
    }
    EXPECT_EQ(hex(at(image, 170, 12)), hex(White));
}

TEST(ProgressBar, GlossyBandsFadeFromPaleToTheBarColour)
{
    Bar b(QSize(353, 25));
    const QImage image = b.at(100);
    EXPECT_EQ(hex(at(image, 20, 3)), hex(Pale)) << "top band starts pale";
    EXPECT_EQ(hex(at(image, 20, 8)), hex(Blue)) << "the core covers the band's last row";
    EXPECT_EQ(hex(at(image, 20, 17)), hex(Blue)) << "bottom band starts with the bar colour";
    // Red alone shows the direction of the fade, as it is 170 in Pale and 49 in Blue. Equal
    // neighbours are allowed, and the last comparison is between row 7 and the core's row 8.
    for (int y = 3; y < 8; ++y)
        EXPECT_GE(at(image, 20, y) & 0xFF, at(image, 20, y + 1) & 0xFF)
            << "red falls towards the core, row " << y;
    for (int y = 17; y < 22; ++y)
        EXPECT_LE(at(image, 20, y) & 0xFF, at(image, 20, y + 1) & 0xFF) << "and rises after it, row " << y;
    EXPECT_EQ(hex(at(image, 20, 23)), hex(Grey239)) << "the border covers the last rows";
}

TEST(ProgressBar, SearchingModeDrawsThreeChunksFromTheFillExtent)
{
    Bar b(QSize(353, 25), 0, 2);
    const QImage image = b.at(0);
    // The first chunk is the palest and the third the strongest, since a larger amount lies nearer
    // to white.
    const Colour deep[] = { LightenColor(Blue, 200), LightenColor(Blue, 160), LightenColor(Blue, 120) };
    for (int x = 2; x < 40; ++x) {
        // A chunk is 10 columns wide and followed by 2 white ones. At value 0 they start at
        // columns 0, 12 and 24, so the third ends at 33 and the rest stays white; column 23, for
        // instance, has k = 1 and remainder 11, a gap.
        const int k = x / 12;
        const bool inChunk = k < 3 && x % 12 < 10;
        EXPECT_EQ(hex(at(image, x, 12)), hex(inChunk ? deep[k] : White)) << "column " << x;
    }
    EXPECT_EQ(hex(at(image, 12, 3)), hex(LightenColor(Blue, 180))) << "chunk 1 starts its top band at P";
    // Stepping Value moves the chunks with the fill extent.
    const QImage moved = b.at(50);
    // Value 50 has its fill extent at 170, so the first chunk starts there and the column before
    // it is white.
    EXPECT_EQ(hex(at(moved, 170, 12)), hex(deep[0]));
    EXPECT_EQ(hex(at(moved, 169, 12)), hex(White));
}

TEST(ProgressBar, BorderIsDrawnOverTheFillWithDarkCorners)
{
    Bar b(QSize(353, 25));
    const QImage image = b.at(100);
    const int W = 353;
    const int H = 25;
    // The top edge is three lines deep and the other edges two. The pixel one step in from each
    // corner takes the dark outer grey instead of the inner one. Column 5 and row 12 lie clear of
    // the corners.
    const std::tuple<int, int, Colour> cases[] = {
        { 0, 0, Grey104 },
        { 5, 0, Grey104 },
        { 0, 12, Grey104 },
        { W - 1, 12, Grey104 },
        { 5, H - 1, Grey104 },
        { 5, 1, Grey190 },
        { 5, 2, Grey239 },
        { 1, 12, Grey239 },
        { W - 2, 12, Grey239 },
        { 5, H - 2, Grey239 },
        { 1, 1, Grey104 },
        { W - 2, 1, Grey104 },
        { 1, H - 2, Grey104 },
        { W - 2, H - 2, Grey104 },
    };
    for (const auto &[x, y, colour] : cases)
        EXPECT_EQ(hex(at(image, x, y)), hex(colour)) << x << "," << y;
}

TEST(ProgressBar, CaptionOnlyInSearchingMode)
{
    for (int scrolling : { 0, 1, 2 }) {
        SCOPED_TRACE(scrolling);
        Bar b(QSize(353, 25), 0, scrolling);
        // The caption is still off for this drawing, so the two pictures differ by nothing but
        // ShowText, whose setter redraws the buffer by itself.
        b.bar.setValue(0);
        const QImage plain = picture(b.bar);
        b.bar.setShowText(true);
        const QImage captioned = picture(b.bar);
        EXPECT_EQ(captioned == plain, scrolling != 2);
        if (scrolling == 2) {
            int dark = 0;
            // Columns 120 to 232 are centred on the bar. At value 0 the chunks end before column
            // 36, so dark pixels here can come from the caption alone.
            for (int x = 120; x < 233; ++x)
                dark += qGray(captioned.pixel(x, 12)) < 100;
            EXPECT_GT(dark, 0) << "the caption sits in the centre";
        }
    }
}

TEST(ProgressBar, OnlyValueAndShowTextRedraw)
{
    Bar b(QSize(353, 25));
    const QImage half = b.at(50);
    b.bar.setMax(200);
    b.bar.setColor(0x0000FF);
    b.bar.setOrientation(1);
    b.bar.setScrolling(0);
    EXPECT_EQ(picture(b.bar), half) << "the buffer keeps the last picture";
    b.bar.setOrientation(0);
    b.bar.setScrolling(1);
    b.bar.setColor(static_cast<platform::OLE_COLOR>(Blue));
    // Max is still 200, so 50 is now a quarter. Value was 50 already, which shows that setting the
    // same number again redraws too.
    EXPECT_EQ(filledUpTo(b.at(50)), 80) << "a quarter of 353 is 88, down to 80";
}

TEST(ProgressBar, ScaleTwoDrawsEveryPixelAsACrispTwoByTwoBlock)
{
    for (const int scrolling : { 0, 1, 2 }) {
        SCOPED_TRACE(scrolling);
        // The fraction 0.47 gives 165.91 pixels of 353, an extent that is not a whole number, so
        // the two scales must agree on how it is cut.
        ProgressBarScene scene { 353, 25, Blue, 0.47, false, scrolling, false, QFont() };
        QImage single(353, 25, QImage::Format_RGB32);
        QImage twice(706, 50, QImage::Format_RGB32);
        // Set before the painter opens, so that the scene's 353 by 25 units cover the 706 by 50
        // device pixels. Neither image is filled first, so the match also relies on the scene
        // being painted over its full area.
        twice.setDevicePixelRatio(2);
        for (QImage *image : { &single, &twice }) {
            QPainter dc(image);
            DrawProgressBar(dc, scene);
        }
        int mismatches = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 706; ++x)
                mismatches += twice.pixel(x, y) != single.pixel(x / 2, y / 2);
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(ProgressBar, BufferGrowsWithTheBarAndIsNeverShrunk)
{
    QWidget parent;
    // Declared after its parent, so it is destroyed first and leaves the parent's child list. In
    // the other order the parent would delete an object on the stack.
    XP_ProgressBar bar(&parent);
    bar.resize(353, 25);
    // Qt holds back resize events for hidden widgets, so the window must be shown for the later
    // resizes to reach the bar at once.
    parent.show();
    const auto bufferSize = [&bar] { return static_cast<QImage *>(bar.hdc())->size(); };
    ASSERT_EQ(bufferSize(), QSize(353, 25));
    bar.resize(100, 10);
    EXPECT_EQ(bufferSize(), QSize(353, 25)) << "smaller keeps the larger buffer";
    bar.resize(100, 30);
    // The new buffer takes the bar's exact size, not the larger of each side: 30 rows do not fit
    // in 25, so it becomes 100 by 30 and the earlier width of 353 is given up.
    EXPECT_EQ(bufferSize(), QSize(100, 30)) << "higher than the buffer replaces it";
    bar.resize(400, 20);
    EXPECT_EQ(bufferSize(), QSize(400, 20)) << "wider than the buffer replaces it";
    bar.resize(0, 20);
    bar.sethdc(nullptr);
    EXPECT_EQ(bufferSize(), QSize(400, 20));
}

TEST(ProgressBar, PaintSetsTheRoundedRegionWithoutPaintingAgain)
{
    QWidget window;
    window.resize(400, 60);
    auto *bar = new XP_ProgressBar(&window);
    bar->setGeometry(10, 10, 353, 25);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Attached after the window is exposed, so the paint that first shows the bar is not counted.
    PaintCounter paints(bar);
    bar->setValue(40);
    // The paint arrives through the event loop, so this waits for it. The mask is set while
    // painting and must not be read earlier.
    QTRY_COMPARE(paints.count, 1);
    const QRegion mask = bar->mask();
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_FALSE(mask.contains(QPoint(1, 0)));
    EXPECT_FALSE(mask.contains(QPoint(0, 1)));
    EXPECT_FALSE(mask.contains(QPoint(352, 24)));
    EXPECT_TRUE(mask.contains(QPoint(1, 1)));
    EXPECT_TRUE(mask.contains(QPoint(2, 0)));
    EXPECT_EQ(mask, roundedRegion(353, 25));
    bar->setValue(41);
    QTRY_COMPARE(paints.count, 2);
    // Gives a further paint the chance to arrive; without it the count would be read too early to
    // notice one.
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 2) << "setting the same region causes no further paint";
}

TEST(ProgressBar, RepaintShowsSettingsThatDidNotRedraw)
{
    QWidget window;
    auto *bar = new XP_ProgressBar(&window);
    bar->setGeometry(0, 0, 353, 25);
    bar->setColor(static_cast<platform::OLE_COLOR>(Blue));
    bar->setScrolling(1);
    bar->setValue(50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bar->setMax(200);
    // grab() runs the widget's painting, which draws anew from the settings, whereas pDraw copies
    // the buffer as it stands. 50 of 200 is 88.25 pixels, cut to 80.
    EXPECT_EQ(filledUpTo(bar->grab().toImage()), 80) << "a repaint draws the current settings";
}

TEST(ProgressBar, SettingsComeFromTheStoredFormDataAndOnlyChangedOnesAreSaved)
{
    XP_ProgressBar bar;
    const QColor highlight = bar.palette().color(QPalette::Highlight);
    EXPECT_EQ(hex(bar.Color()), hex(platform::fromQColor(highlight)))
        << "a new bar takes the highlight colour";
    EXPECT_EQ(bar.Font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(bar.Font().pointSize(), 8);

    // The values come as hexadecimal text, decimal text, a number and a word, and each is
    // converted to its property's type: "&H0A" becomes 10. Orientation is left out and stays at 0.
    const auto stored = platform::makeComObject<platform::PropertyBag>(
        QVariantMap { { "Color", "&HC56A31" }, { "Max", "500" }, { "Min", "&H0A" }, { "Scrolling", 2 },
            { "ShowText", "True" }, { "Value", "250" } });
    bar.ReadProperties(stored.get());
    EXPECT_EQ(bar.Color(), static_cast<platform::OLE_COLOR>(Blue));
    EXPECT_EQ(bar.Max(), 500);
    EXPECT_EQ(bar.Min(), 10);
    EXPECT_EQ(bar.Orientation(), 0);
    EXPECT_EQ(bar.Scrolling(), 2);
    EXPECT_TRUE(bar.ShowText());
    EXPECT_EQ(bar.Value(), 250);

    const auto saved = platform::makeComObject<platform::PropertyBag>();
    bar.WriteProperties(saved.get());
    EXPECT_EQ(saved->values(),
        (QVariantMap { { "Color", static_cast<uint>(Blue) }, { "Max", 500 }, { "Min", 10 },
            { "Scrolling", 2 }, { "ShowText", true }, { "Value", 250 } }));

    // This value stands for the highlight colour. It is turned into a plain colour on assignment,
    // so Color() and the saved form hold the result and not the reference.
    const auto systemColour
        = platform::makeComObject<platform::PropertyBag>(QVariantMap { { "Color", "&H8000000D" } });
    XP_ProgressBar plain;
    plain.ReadProperties(systemColour.get());
    EXPECT_EQ(hex(plain.Color()), hex(platform::fromQColor(highlight))) << "resolved when assigned";
    const auto resaved = platform::makeComObject<platform::PropertyBag>();
    plain.WriteProperties(resaved.get());
    EXPECT_EQ(resaved->values().keys(), QStringList { "Color" }) << "the resolved colour is always written";
}
