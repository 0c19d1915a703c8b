/*
 * Checks how buttons look, from colour arithmetic and drawing primitives up to whole rendered
 * images. Most look tests fill a ButtonScene through sceneOf, adjust a few fields, call
 * renderButton and compare single pixels of the image, so no window is needed. The last test uses
 * live vxbutton widgets instead and swaps the application style for one that records what it is
 * asked to draw. That style is global state, so the test puts Fusion back when it finishes.
 */
#include <ButtonColours.h>
#include <ButtonDrawing.h>
#include <ButtonScene.h>
#include <OleColor.h>
#include <PropertyBag.h>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTest>
#include <gtest/gtest.h>
#include <vxbutton.h>

using namespace controls;
using platform::rgb;

namespace {

// The red channel is in the lowest byte, so this value is rgb(173, 209, 255), a light blue.
constexpr Colour ReaderBlue = 0xFFD1AD;
// The reader's buttons: 1455 × 495 twips.
constexpr int ReaderWidth = 97;
// At 15 twips per pixel, 1455 / 15 is 97 and 495 / 15 is 33.
constexpr int ReaderHeight = 33;

// Converts to the same Colour form that the drawing functions take, so expected values can be
// written with rgb().
Colour pixel(const QImage &image, int x, int y)
{
    return platform::fromQColor(image.pixelColor(x, y));
}

bool transparent(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y).alpha() == 0;
}

// Sets the fields these tests rely on. The rest keep the defaults of ButtonScene, and a test that
// needs a caption, focus or another scheme sets it on the returned scene.
ButtonScene sceneOf(
    int style, FaceState state, Colour back, int width = ReaderWidth, int height = ReaderHeight)
{
    ButtonScene scene;
    scene.face.width = width;
    scene.face.height = height;
    scene.face.style = style;
    scene.face.state = state;
    scene.face.back = back;
    scene.palette = QApplication::palette();
    return scene;
}

// The rectangle holding the caption's dark pixels, inside the edges.
QRect inkBox(const QImage &image)
{
    // Skipping three pixels on each side keeps a dark frame out of the box. Uniting the null
    // starting rectangle with the first dark pixel gives just that pixel, and the result stays
    // empty if no ink is found.
    QRect box;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = 3; x < image.width() - 3; ++x)
            if (image.pixelColor(x, y).lightness() < 80)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(ButtonColours, ShiftAndAverageRoundHalvesToEven)
{
    const std::tuple<Colour, double, Colour> shifts[] = {
        { ReaderBlue, -0.33, rgb(89, 125, 171) },
        { ReaderBlue, -0.36, rgb(81, 117, 163) },
        { ReaderBlue, -0.03, rgb(165, 201, 247) },
        // 173 + 25.5 and 209 + 25.5 end in halves: to the even neighbour; blue holds at 255.
        { ReaderBlue, 0.1, rgb(198, 234, 255) },
        { rgb(0, 1, 2), 0.1, rgb(26, 26, 28) },
        { rgb(10, 100, 250), -0.2, rgb(0, 49, 199) },
        { rgb(10, 100, 250), 0.0, rgb(10, 100, 250) },
    };
    for (const auto &[colour, amount, expected] : shifts)
        EXPECT_EQ(ShiftColor(colour, amount), expected) << std::hex << colour << " " << amount;

    // The mean is taken per channel: (173 + 255) / 2 is 214 and (209 + 255) / 2 is 232.
    EXPECT_EQ(AverageColor(ReaderBlue, White), rgb(214, 232, 255));
    EXPECT_EQ(AverageColor(rgb(1, 2, 3), rgb(2, 3, 4)), rgb(2, 2, 4)) << "1.5 → 2, 2.5 → 2, 3.5 → 4";
}

// Paints several small shapes on one black image, then reads them back together. The shapes keep
// clear of each other's tested pixels, so any new one must do so as well.
TEST(ButtonDrawing, GradientStepsInIntegerArithmetic)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter dc(&image);
    // Down from 40 over three steps: 40 − 40 × 1 / 3 truncates to 27, not 26.
    GradientFill(dc, 0, 0, 1, 4, rgb(40, 0, 0), rgb(0, 40, 0), TopToBottom);
    // One column left to right is a single step: the average.
    GradientFill(dc, 1, 0, 1, 1, rgb(10, 20, 30), rgb(20, 30, 41), LeftToRight);
    // The last column reaches the end colour exactly, because three columns make two steps. The
    // middle one is halfway, at (100, 50, 25).
    GradientFill(dc, 2, 0, 3, 1, rgb(0, 0, 0), rgb(200, 100, 50), LeftToRight);
    // Over 3 × 3 pixels the diagonal takes four steps, counted as column plus row: one right gives
    // 10, two right give 20 and the far corner gives 40.
    GradientFill(dc, 5, 5, 3, 3, rgb(0, 0, 0), rgb(40, 40, 40), DiagonalDown);
    // A width of zero must paint nothing, which the black pixel expected at (7, 0) confirms.
    GradientFill(dc, 7, 0, 0, 3, White, White, TopToBottom);
    // The frame covers columns 1 to 3 and rows 2 to 4 and leaves its middle pixel (2, 3) black.
    FrameBox(dc, 1, 2, 3, 3, rgb(9, 9, 9));
    // The marks sit one pixel in from the corners of the 8 × 8 area, such as (1, 1) and (6, 6),
    // not on the corners themselves.
    CornerPixels(dc, 8, 8, rgb(7, 7, 7));
    dc.end();

    const std::tuple<int, int, Colour> expected[] = {
        { 0, 0, rgb(40, 0, 0) },
        { 0, 1, rgb(27, 13, 0) },
        { 0, 2, rgb(14, 26, 0) },
        { 0, 3, rgb(0, 40, 0) },
        { 1, 0, rgb(15, 25, 36) },
        { 2, 0, rgb(0, 0, 0) },
        { 3, 0, rgb(100, 50, 25) },
        { 4, 0, rgb(200, 100, 50) },
        { 5, 5, rgb(0, 0, 0) },
        { 6, 5, rgb(10, 10, 10) },
        { 7, 5, rgb(20, 20, 20) },
        { 7, 7, rgb(40, 40, 40) },
        { 7, 0, Black },
        { 1, 2, rgb(9, 9, 9) },
        { 3, 4, rgb(9, 9, 9) },
        { 2, 3, Black },
        { 1, 1, rgb(7, 7, 7) },
        { 1, 6, rgb(7, 7, 7) },
        { 6, 6, rgb(7, 7, 7) },
    };
    for (const auto &[x, y, colour] : expected)
        EXPECT_EQ(pixel(image, x, y), colour) << x << "," << y;
}

// Samples the 97 × 33 button from top to bottom in column 10: the frame in row 0, a band in rows 1
// to 4, the plain fill in row 5, then the body down to row 31. The colours derive from BackColor
// with shifts that depend on the state.
TEST(ButtonLook, GlossyStyleInItsFourStates)
{
    struct Case
    {
        FaceState state;
        Colour fill, bandRow1, body6, bodyLast, frame, corner;
    };
    // The fill is BackColor shifted by −0.03, giving 165, 201, 247, except when disabled, where
    // BackColor is used as it is. The normal frame is the −0.33 shift and its corner pixels the
    // −0.36 shift. When pressed, the frame darkens to the corner's colour.
    const Case cases[] = {
        { FaceState::Normal, rgb(165, 201, 247), rgb(224, 244, 255), rgb(160, 196, 242), rgb(213, 234, 252),
            rgb(89, 125, 171), rgb(81, 117, 163) },
        { FaceState::Hot, rgb(165, 201, 247), rgb(233, 244, 255), rgb(160, 196, 242), rgb(224, 243, 252),
            rgb(102, 138, 184), rgb(81, 117, 163) },
        { FaceState::Pressed, rgb(165, 201, 247), rgb(224, 244, 255), rgb(153, 189, 235), rgb(207, 228, 251),
            rgb(81, 117, 163), rgb(81, 117, 163) },
        { FaceState::Disabled, rgb(173, 209, 255), rgb(214, 236, 255), rgb(168, 204, 250), rgb(213, 234, 254),
            rgb(122, 158, 204), rgb(114, 150, 196) },
    };
    const int W = ReaderWidth;
    const int H = ReaderHeight;
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        const QImage image = renderButton(sceneOf(10, c.state, ReaderBlue));
        ASSERT_EQ(image.size(), QSize(W, H));
        // Corner 4: three pixels off each corner, the corner pixel inside them.
        for (const QPoint cut : { QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(W - 1, H - 1),
                 QPoint(W - 2, H - 1), QPoint(W - 1, H - 2), QPoint(W - 1, 0), QPoint(0, H - 1) })
            EXPECT_TRUE(transparent(image, cut.x(), cut.y())) << cut.x() << "," << cut.y();
        for (const QPoint at : { QPoint(1, 1), QPoint(W - 2, 1), QPoint(1, H - 2), QPoint(W - 2, H - 2) })
            EXPECT_EQ(pixel(image, at.x(), at.y()), c.corner) << at.x() << "," << at.y();
        for (const QPoint at :
            { QPoint(2, 0), QPoint(W / 2, 0), QPoint(W / 2, H - 1), QPoint(0, H / 2), QPoint(W - 1, H / 2) })
            EXPECT_EQ(pixel(image, at.x(), at.y()), c.frame) << at.x() << "," << at.y();
        EXPECT_EQ(pixel(image, 10, 1), c.bandRow1);
        EXPECT_EQ(pixel(image, 10, 4), ReaderBlue) << "the band ends in BackColor";
        EXPECT_EQ(pixel(image, 10, 5), c.fill) << "the fill shows between band and body";
        EXPECT_EQ(pixel(image, 10, 6), c.body6);
        EXPECT_EQ(pixel(image, 10, H - 2), c.bodyLast) << "the body's gradient runs over H − 1 rows";
    }
}

// The rim is a two-pixel border just inside the frame. Hot wins over focus, focus needs an active
// host, scheme 1 turns the focus rim green, and a pressed button has none even with focus.
TEST(ButtonLook, GradientStyleRims)
{
    const int W = 75;
    const int H = 23;
    struct Case
    {
        const char *name;
        FaceState state;
        bool focus;
        bool parentActive;
        int scheme;
        // Null means that no rim may be drawn.
        const Rim *rim;
    };
    const Case cases[] = {
        { "hot", FaceState::Hot, false, true, 0, &HotRim },
        { "hot with focus", FaceState::Hot, true, true, 0, &HotRim },
        { "focus", FaceState::Normal, true, true, 0, &FocusRim },
        { "focus, green scheme", FaceState::Normal, true, true, 1, &GreenRim },
        { "focus, host inactive", FaceState::Normal, true, false, 0, nullptr },
        { "normal", FaceState::Normal, false, true, 0, nullptr },
        { "pressed", FaceState::Pressed, true, true, 0, nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ButtonScene scene = sceneOf(2, c.state, 0xE7EBEC, W, H);
        scene.face.hasFocus = c.focus;
        scene.face.parentActive = c.parentActive;
        scene.face.scheme = c.scheme;
        const QImage image = renderButton(scene);
        EXPECT_TRUE(transparent(image, 0, 0));
        EXPECT_FALSE(transparent(image, 1, 0)) << "corner 3 takes one pixel";
        EXPECT_EQ(pixel(image, W / 2, 0), Style2Frame);
        EXPECT_EQ(pixel(image, W - 1, H / 2), Style2Frame);
        // Takes two pixels in from each side, from the middle of that side. The 0 used without a
        // rim is only a filler and is not compared.
        const std::pair<QPoint, Colour> rimPixels[] = {
            { { W / 2, 1 }, c.rim ? c.rim->topOuter : 0 },
            { { W / 2, 2 }, c.rim ? c.rim->topInner : 0 },
            { { 1, H / 2 }, c.rim ? c.rim->sideOuter : 0 },
            { { W - 2, H / 2 }, c.rim ? c.rim->sideOuter : 0 },
            { { 2, H / 2 }, c.rim ? c.rim->sideInner : 0 },
            { { W - 3, H / 2 }, c.rim ? c.rim->sideInner : 0 },
            { { W / 2, H - 3 }, c.rim ? c.rim->bottomInner : 0 },
            { { W / 2, H - 2 }, c.rim ? c.rim->bottomOuter : 0 },
        };
        for (const auto &[at, colour] : rimPixels) {
            // Without a rim there is no exact colour to expect, so the check is that none of the
            // sampled pixels has the outer top colour of any known rim.
            if (c.rim)
                EXPECT_EQ(pixel(image, at.x(), at.y()), colour) << at.x() << "," << at.y();
            else
                for (const Rim *rim : { &HotRim, &FocusRim, &GreenRim })
                    EXPECT_NE(pixel(image, at.x(), at.y()), rim->topOuter) << at.x() << "," << at.y();
        }
    }
    // The loop above compares against the Rim constants themselves and would not notice a change
    // in them, so a few are pinned here as plain numbers.
    EXPECT_EQ(HotRim.topOuter, 0x89D8FD);
    EXPECT_EQ(HotRim.bottomOuter, 0x0097E5);
    EXPECT_EQ(FocusRim.topOuter, 0xF6D4BC);
    EXPECT_EQ(FocusRim.bottomOuter, 0xEE8269);
}

// Renders the same caption normal and pressed and compares where its ink begins. Styles 10 and 0
// push it one pixel right and down, while style 2 leaves it in place.
TEST(ButtonLook, CaptionMovesWhenPressedInTheStylesThatPushIt)
{
    for (const auto &[style, moves] : { std::pair(10, true), std::pair(0, true), std::pair(2, false) }) {
        ButtonScene scene = sceneOf(style, FaceState::Normal, ReaderBlue);
        scene.caption.text = QStringLiteral("开始朗读");
        const QRect normal = inkBox(renderButton(scene));
        scene.face.state = FaceState::Pressed;
        const QRect pressed = inkBox(renderButton(scene));
        // Two empty boxes would also show no movement, so style 2 could pass without any caption
        // being drawn.
        ASSERT_FALSE(normal.isEmpty()) << style;
        EXPECT_EQ(pressed.topLeft() - normal.topLeft(), moves ? QPoint(1, 1) : QPoint(0, 0)) << style;
    }
}

// Measures the symbol by counting pure black pixels per row in columns 65 to 77 of the 80-pixel
// button. Strictly shrinking rows mean a triangle pointing down.
TEST(ButtonLook, DropDownSymbolSixIsADownTriangleAtTheRightEdge)
{
    ButtonScene scene = sceneOf(2, FaceState::Normal, 0xE7EBEC, 80, 24);
    scene.face.fore = Black;
    scene.caption.dropDownSymbol = 6;
    const QImage image = renderButton(scene);
    // Rows of ink in the symbol area, top to bottom: each narrower than the one above.
    QList<int> widths;
    for (int y = 0; y < image.height(); ++y) {
        int width = 0;
        for (int x = 80 - 15; x < 80 - 2; ++x)
            width += pixel(image, x, y) == Black ? 1 : 0;
        if (width > 0)
            widths.append(width);
    }
    ASSERT_GE(widths.size(), 3);
    for (int i = 1; i < widths.size(); ++i)
        EXPECT_LT(widths[i], widths[i - 1]);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 80 - 15; ++x) {
            // A fully transparent pixel outside the rounded corners can read as black, so those
            // are skipped.
            if (!transparent(image, x, y)) {
                EXPECT_NE(pixel(image, x, y), Black) << "nothing else is black: " << x << "," << y;
            }
        }
}

namespace {

// A desktop style that records how it is asked to draw a push button's bevel.
class RecordingStyle : public QProxyStyle
{
public:
    // Fusion does the actual drawing beneath the proxy, so the button still gets painted while its
    // options are being recorded.
    RecordingStyle()
        : QProxyStyle(QStringLiteral("fusion"))
    {
    }
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        // The option is copied because the caller's object need not outlive this call. The cast
        // gives null for an option of another type, which is then drawn but not recorded.
        if (element == CE_PushButtonBevel)
            if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option))
                bevels.push_back(*button);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // drawControl is const, so the list must be mutable for it to record anything.
    mutable std::vector<QStyleOptionButton> bevels;
};

} // namespace

// Covers both sides of style 13: without a native style it is replaced, and with one it hands the
// bevel to that style. The first half depends on Fusion being active, which the opening assertion
// makes sure of.
TEST(ButtonLook, DesktopStyleOrStyleTwoForGood)
{
    // Without a native style (Qt's own Fusion), style 13 turns into style 2, scheme 0, for good.
    ASSERT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    const QVariantMap updater { { "ButtonStyle", 13 }, { "BackColor", 0 }, { "ColorScheme", 1 } };
    vxbutton loaded;
    loaded.Load(platform::makeComObject<platform::PropertyBag>(updater).get());
    vxbutton placed;
    // The stored black BackColor and scheme 1 of the loaded button are discarded along with style
    // 13, so it ends up just like the button that was never loaded. Asking for 13 again changes
    // nothing.
    for (vxbutton *button : { &loaded, &placed }) {
        EXPECT_EQ(button->ButtonStyle(), 2);
        EXPECT_EQ(button->ColorScheme(), 0);
        EXPECT_EQ(button->BackColor(), 0xE7EBECu);
        button->setButtonStyle(13);
        EXPECT_EQ(button->ButtonStyle(), 2);
    }

    // With one, the desktop's style draws the bevel in the button's state.
    auto *style = new RecordingStyle;
    // The application takes ownership of the style and deletes it when another is set, so the
    // recorded bevels may be read only before the reset at the end.
    QApplication::setStyle(style);
    {
        QWidget host;
        auto *button = new vxbutton(&host);
        button->resize(80, 24);
        host.show();
        // A new button starts with style 13 here, so the recording style counts as native even
        // though it is based on Fusion.
        EXPECT_EQ(button->ButtonStyle(), 13);
        struct Case
        {
            const char *name;
            std::function<void()> make;
            QStyle::State set;
            QStyle::State clear;
            bool defaulted;
        };
        // The cases build on one another and must stay in this order. The press starts from the
        // hovering pointer, and the default case first has to end that press.
        const Case cases[] = {
            { "normal", [] {}, QStyle::State_Enabled | QStyle::State_Raised,
                QStyle::State_Sunken | QStyle::State_MouseOver, false },
            { "hot", [&] { QTest::mouseMove(button, QPoint(40, 12)); },
                QStyle::State_Enabled | QStyle::State_MouseOver, QStyle::State_Sunken, false },
            { "pressed", [&] { QTest::mousePress(button, Qt::LeftButton, {}, QPoint(40, 12)); },
                QStyle::State_Enabled | QStyle::State_Sunken, QStyle::State_MouseOver, false },
            { "default",
                [&] {
                    // At x = 90 the release falls outside the 80-pixel button, which leaves it
                    // neither pressed nor hot.
                    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(90, 12));
                    button->setIsDefault(true);
                },
                QStyle::State_Enabled, QStyle::State_Sunken, true },
            { "disabled", [&] { button->setEnabled(false); }, {}, QStyle::State_Enabled, false },
        };
        for (const Case &c : cases) {
            c.make();
            // Drops bevels from repaints caused by the action itself, so the last entry comes from
            // grab(), which renders the widget at once.
            style->bevels.clear();
            button->grab();
            ASSERT_FALSE(style->bevels.empty()) << c.name;
            const QStyleOptionButton &bevel = style->bevels.back();
            // All the flags in set must be present, while a single flag from clear is enough to
            // fail. The disabled case has an empty set and tests only that Enabled is missing. It
            // also expects no default mark, although isDefault is still true.
            EXPECT_EQ(bevel.state & c.set, c.set) << c.name;
            EXPECT_FALSE(bevel.state & c.clear) << c.name;
            EXPECT_EQ(bool(bevel.features & QStyleOptionButton::DefaultButton), c.defaulted) << c.name;
            EXPECT_EQ(bevel.rect, QRect(0, 0, 80, 24)) << c.name;
        }
    }
    QApplication::setStyle(QStringLiteral("fusion"));
}
