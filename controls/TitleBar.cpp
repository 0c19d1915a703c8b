/*
 * Computes the layout of a window frame's title bar and paints the bar, border, icon, caption and
 * buttons from a TitleBarScene. Six styles are described by one table, which supplies both the
 * extra height and the gradients, so measuring and painting agree. The title height must be set
 * before placeCaptionButtons, whose positions captionRect, hit testing and painting then read.
 * DrawTitleBarInitial prepares a picture with the left part of the band and the icon; DrawTitleBar
 * paints the band from barStart onward and the rest on top.
 */
#include "TitleBar.h"

#include <OleColor.h>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <vector>

namespace controls {
namespace {

using platform::rgb;

// The order matters: callers pass the theme number as the index, and schemeThemePair refers to the
// first three entries by position.
constexpr std::array<ThemePair, 5> defaultThemes { {
    { rgb(19, 97, 156), rgb(221, 236, 254) }, // blue
    { rgb(95, 95, 111), rgb(244, 244, 251) }, // silver
    { rgb(63, 93, 56), rgb(247, 249, 225) }, // olive
    { rgb(98, 107, 72), rgb(248, 248, 242) }, // grey-green
    { rgb(117, 91, 30), rgb(255, 239, 165) }, // brown
} };

// The colours a style names.
enum class Role { Dark, Light, Shade, Style5Mid, Style5Seam, Style5Gloss };

// Roles are resolved at painting time, so one style table serves any pair of colours, including
// the lightened inactive ones.
Colour colourOf(Role role, const TitleBarScene &s)
{
    switch (role) {
    case Role::Dark:
        return s.barDark;
    case Role::Light:
        return s.barLight;
    case Role::Shade:
        return darkShade(s.barDark);
    case Role::Style5Mid:
        return BlendColor(s.barLight, darkShade(s.barDark), 128);
    case Role::Style5Seam:
        return BlendColor(s.barDark, s.barLight, 128);
    case Role::Style5Gloss:
        return BlendColor(White, s.barLight, 128);
    }
    return s.barDark;
}

// One gradient strip of a band. A part with fromTitle has a height relative to the title: at y 7
// with height -7 it ends exactly at titleHeight, whatever that is. An upper part may overlap the
// next one, which is painted later and covers it.
struct BandPart
{
    int kind;
    Role a;
    Role b;
    double ratio;
    int y;
    int height;
    // The height is added to TitleHeight rather than taken as it is.
    bool fromTitle;
};

struct BandLine
{
    int y;
    Role colour;
};

struct StyleLook
{
    int extraHeight;
    std::vector<BandPart> parts;
    std::vector<BandLine> lines;
    bool gripDots;
    // Light caption text, light glyphs at rest and black button frames instead of a dark
    // caption copy and dark-shade frames.
    bool lightOnDark;
};

// The position in the table is the style number, so entries cannot be reordered. Style 1 is the
// one with extra height, and ButtonTop, captionRect and the icon position make matching allowances
// for it.
const std::array<StyleLook, StyleCount> &styles()
{
    static const std::array<StyleLook, StyleCount> table { {
        { 0, { { VerticalCylinder, Role::Dark, Role::Light, 5.01, -1, 1, true } }, {}, false, false },
        { 10,
            { { VerticalCylinder, Role::Dark, Role::Light, 5.01, -2, 10, false },
                { VerticalCylinder, Role::Dark, Role::Light, 5.01, 7, -7, true } },
            {}, true, false },
        { 0,
            { { VerticalGradient, Role::Dark, Role::Light, 0, -2, 10, false },
                { VerticalGradient, Role::Dark, Role::Dark, 0, 7, -7, true } },
            {}, false, true },
        { 0, { { VerticalGradient, Role::Dark, Role::Light, 0, -1, 1, true } }, {}, false, false },
        { 0,
            { { VerticalCylinder, Role::Dark, Role::Light, 5.01, -2, 7, false },
                { VerticalCylinder, Role::Light, Role::Dark, 1.01, 4, -4, true } },
            {}, false, false },
        { 0,
            { { VerticalCylinder, Role::Light, Role::Style5Mid, 1.01, -2, 12, false },
                { VerticalCylinder, Role::Dark, Role::Dark, 7.01, 8, -8, true } },
            { { 8, Role::Style5Seam }, { 0, Role::Style5Gloss } }, false, true },
    } };
    return table;
}

const StyleLook &lookOf(int style)
{
    // A style outside the table is treated as style 0 instead of indexing past the end.
    return styles()[style >= 0 && style < StyleCount ? style : 0];
}

// Coordinates count from the button's top left corner; drawOneButton adds the button position and
// the pressed shift.
struct GlyphLine
{
    int x1, y1, x2, y2;
};

struct Glyph
{
    std::vector<GlyphLine> lines;
    // An outline: x, y, width, height; width 0 for none.
    Box outline;
};

const Glyph &glyphOf(int index, bool maximized)
{
    static const Glyph close { { { 6, 5, 14, 13 }, { 5, 5, 14, 14 }, { 5, 6, 13, 14 }, { 5, 12, 13, 4 },
                                   { 5, 13, 14, 4 }, { 6, 13, 14, 5 } },
        {} };
    static const Glyph maximize { { { 4, 5, 15, 5 } }, { 4, 6, 10, 8 } };
    static const Glyph restore { { { 7, 5, 7, 8 }, { 7, 5, 16, 5 }, { 7, 4, 16, 4 }, { 15, 4, 15, 11 },
                                     { 15, 11, 11, 11 }, { 3, 9, 11, 9 } },
        { 3, 8, 8, 7 } };
    static const Glyph minimize { { { 5, 11, 14, 11 }, { 5, 12, 14, 12 }, { 5, 13, 14, 13 } }, {} };
    // The maximized flag matters for MaxBtn alone, and an index other than CloseBtn or MaxBtn gets
    // the minimize glyph.
    switch (index) {
    case CloseBtn:
        return close;
    case MaxBtn:
        return maximized ? restore : maximize;
    default:
        return minimize;
    }
}

void drawOneButton(QPainter &dc, const TitleBarScene &s, ButtonState state, Colour glyphColour, int index)
{
    const CaptionButton &b = s.buttons[index];
    const StyleLook &look = lookOf(s.style);
    const Colour frame = look.lightOnDark ? Black : darkShade(s.barDark);
    Colour glyph = glyphColour;
    // At rest a light-on-dark style overrides the caller's glyph colour; in the hot and pressed
    // states the caller's colour is used.
    if (state == ButtonState::Normal && look.lightOnDark)
        glyph = s.barLight;
    // Repainting the band wipes the previous frame and glyph. The strip starts one pixel left of
    // the button and is 22 wide, so it also covers a frame shifted by a press. It repaints the
    // band's full height, not just the button's.
    if (state != ButtonState::Hot)
        paintBand(dc, s, b.left - 1, b.width + 4, false);
    int shift = 0;
    if (state != ButtonState::Normal) {
        // A pressed button moves one pixel right and down; fill, frame and glyph all take the same
        // shift.
        shift = state == ButtonState::Pressed ? 1 : 0;
        const Colour from = BlendColor(state == ButtonState::Pressed ? s.barDark : glyphColour, White, 128);
        const int l = b.left + shift;
        const int t = b.top + shift;
        DrawGradientInRectangle(
            dc, from, White, { l + 1, t, b.width - 1, b.height }, VerticalCylinder, false, 0, 2.01);
        APILineEx(dc, l + 1, t, l + b.width, t, frame);
        APILineEx(dc, l, t + 1, l, t + b.height, frame);
        APILineEx(dc, l + 1, t + b.height, l + b.width, t + b.height, frame);
        APILineEx(dc, l + b.width, t + 1, l + b.width, t + b.height, frame);
    }
    const Glyph &g = glyphOf(index, s.maximized);
    const int x = b.left + shift;
    const int y = b.top + shift;
    for (const GlyphLine &line : g.lines)
        APILineEx(dc, x + line.x1, y + line.y1, x + line.x2, y + line.y2, glyph);
    if (g.outline.width > 0)
        ApiRectangle(dc, x + g.outline.x, y + g.outline.y, g.outline.width, g.outline.height, glyph);
}

} // namespace

ThemePair SetDefaultThemeColor(int theme)
{
    // CustomTheme and SystemTheme have no entry here, so they yield the pair of theme 0.
    return defaultThemes[theme >= 0 && theme < 5 ? theme : 0];
}

bool schemeThemePair(const QString &schemeName, ThemePair &pair)
{
    static const std::array<std::pair<const char *, int>, 3> schemes { {
        { "NormalColor", 0 },
        { "Metallic", 1 },
        { "HomeStead", 2 },
    } };
    for (const auto &[name, theme] : schemes) {
        // The match is exact, including case. When no name fits, pair keeps the value the caller
        // gave it.
        if (schemeName == QLatin1String(name)) {
            pair = defaultThemes[theme];
            return true;
        }
    }
    return false;
}

ThemePair paintingColours(ThemePair pair, bool active)
{
    if (active)
        return pair;
    return { BlendColor(pair.dark, White, 190), BlendColor(pair.light, White, 190) };
}

Colour darkShade(Colour barDark)
{
    return BlendColor(barDark, Black, 128);
}

int BaseTitleHeight(const QFont &font, int iconSize)
{
    const int height = nearest(QFontMetrics(font).height() + 10);
    // The taller of text and icon wins: a font height of 13 gives 23, but an icon of 16 needs 31,
    // so the result is 31.
    return std::max(height, iconSize + 15);
}

int titleHeightFor(int style, int baseTitleHeight)
{
    return baseTitleHeight + lookOf(style).extraHeight;
}

int ButtonTop(int style, int titleHeight)
{
    // A title height of 32 gives 7, and in style 1 a height of 42 gives 12 + 3 = 15.
    // placeCaptionButtons adds 2 more.
    return nearest((titleHeight - 18) / 2.0) + (style == 1 ? 3 : 0);
}

void placeCaptionButtons(TitleBarScene &scene)
{
    const int top = ButtonTop(scene.style, scene.titleHeight) + 2;
    int k = 0;
    scene.leftmostButton = -1;
    for (int i = 0; i < 3; ++i) {
        CaptionButton &b = scene.buttons[i];
        b.width = 18;
        b.height = 18;
        if (!b.shown)
            continue;
        // Only shown buttons use up a place, counted from the right. At width 300 three shown
        // buttons get left edges 276, 255 and 234; with the maximize button hidden, the minimize
        // button moves to 255. A hidden button keeps its old position, so readers must check shown
        // first.
        b.left = scene.width - 3 - 21 * (k + 1);
        b.top = top;
        // The loop runs from right to left, so the last shown index is the leftmost button; it
        // stays -1 when none is shown.
        scene.leftmostButton = i;
        ++k;
    }
}

QRect captionRect(const TitleBarScene &s)
{
    const int top = s.style == 1 ? 11 : 4;
    const int bottom = s.style == 1 ? s.titleHeight + 3 : s.titleHeight;
    int left = 9;
    int right = (s.leftmostButton >= 0 ? s.buttons[s.leftmostButton].left : s.width) - 12;
    if (!s.icon.isNull()) {
        // With the leftmost button at 234 and no icon, the caption spans x 9 to 221. An icon of 16
        // changes that to 31 to 227.
        left += s.iconSize + 6;
        right += 6;
    }
    // QRect built from two points includes both, hence the 1 taken from the exclusive right and
    // bottom edges.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QString TrimWord(const QString &text, int width, const QFontMetrics &metrics)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    // Drops one character at a time from the end until the text with its dots fits. At least one
    // character is kept; if even that is too wide, the result is empty and no caption appears.
    for (qsizetype keep = text.size() - 1; keep > 0; --keep) {
        const QString candidate = text.left(keep) + dots;
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    return QString();
}

int HitTestCaptionBtn(const TitleBarScene &s, int x, int y)
{
    for (int i = 0; i < 3; ++i) {
        const CaptionButton &b = s.buttons[i];
        // Both bounds are exclusive: a button at left 276 responds to x 277 through 293, so its
        // first column does not count.
        if (b.shown && b.left < x && x < b.left + 18 && b.top < y && y < b.top + 18)
            return i;
    }
    return -1;
}

void paintBand(QPainter &dc, const TitleBarScene &s, int x, int width, bool outline)
{
    const StyleLook &look = lookOf(s.style);
    // Parts are painted in table order and the lines after them, since the lines lie on top of the
    // gradients.
    for (const BandPart &part : look.parts) {
        // With a title height of 31, a part of height -7 becomes 24 high.
        const int height = part.fromTitle ? s.titleHeight + part.height : part.height;
        DrawGradientInRectangle(dc, colourOf(part.a, s), colourOf(part.b, s), { x, part.y, width, height },
            part.kind, outline, s.barDark, part.ratio);
    }
    for (const BandLine &line : look.lines)
        APILineEx(dc, x, line.y, x + width, line.y, colourOf(line.colour, s));
}

void DrawTitleBarInitial(QImage &picture, const TitleBarScene &s)
{
    // At least one pixel each way, because an empty QImage is null and cannot be painted on. The
    // size is in device pixels: a 300 by 200 scene at ratio 1.5 needs 450 by 300.
    const QSize pixels = QSize(std::max(s.width, 1), std::max(s.height, 1)) * s.pixelRatio;
    // A picture of the right size is drawn over: its memory is kept.
    if (picture.size() != pixels || picture.format() != QImage::Format_RGB32)
        picture = QImage(pixels, QImage::Format_RGB32);
    // Set before the painter is opened, so that the drawing below can use scene coordinates.
    picture.setDevicePixelRatio(s.pixelRatio);
    picture.fill(platform::toQColor(s.background));
    QPainter dc(&picture);
    // Starting at -1 with barStart + 2 as width, the band reaches through column barStart, where
    // DrawTitleBar begins, so the two pieces overlap by a column instead of leaving a gap.
    paintBand(dc, s, -1, s.barStart + 2, s.style == 0);
    if (!s.icon.isNull()) {
        // For an icon of 16, a title height of 32 gives y 10; in style 1 a height of 42 gives y
        // 19, below the extra strip at the top.
        const int y = s.style == 1 ? nearest((s.titleHeight - s.iconSize - 8) / 2.0 + 10)
                                   : nearest((s.titleHeight - s.iconSize) / 2.0 + 2);
        dc.drawPixmap(QRect(9, y, s.iconSize, s.iconSize), s.icon);
    }
}

void DrawTitleBar(QPainter &dc, const TitleBarScene &s)
{
    const int W = s.width;
    const int H = s.height;
    const int T = s.titleHeight;
    const Colour shade = darkShade(s.barDark);
    paintBand(dc, s, s.barStart, W + 1, false);
    if (lookOf(s.style).gripDots)
        PaintShpInBar(dc, s.barLight, shade, 7, W);

    // Three outlines, each a pixel further in at the sides and bottom, form the border. They share
    // the top row T + 1, just under the bar.
    ApiRectangle(dc, 0, T + 1, W - 1, H - T - 2, s.barDark);
    ApiRectangle(dc, 1, T + 1, W - 3, H - T - 3, s.barDark);
    ApiRectangle(dc, 2, T + 1, W - 5, H - T - 4, shade);

    // The shadow starts at row T as well, so the separating lines below must be drawn after it or
    // it would cover them.
    if (s.titleBarShadow)
        DrawGradientInRectangle(dc, s.background, BlendColor(s.background, Black, 128), { 3, T, W - 6, 8 },
            VerticalGradient, false, 0, 0);
    APILineEx(dc, -1, T, W + 1, T, s.barDark);
    if (s.titleBarShadow || s.style == 0)
        APILineEx(dc, 5, T, W - 5, T, shade);

    const QColor dark = platform::toQColor(s.barDark);
    const QColor shadeColour = platform::toQColor(shade);
    // Single pixels fill the two inner corners under the bar. The right-hand points mirror the
    // left ones: x 2 pairs with W - 3, and x 4 with W - 5.
    for (const QPoint p : { QPoint(2, T + 1), QPoint(2, T + 2), QPoint(3, T + 1), QPoint(W - 3, T + 1),
             QPoint(W - 3, T + 2), QPoint(W - 4, T + 1) })
        dc.fillRect(p.x(), p.y(), 1, 1, dark);
    for (const QPoint p : { QPoint(4, T + 1), QPoint(3, T + 2), QPoint(W - 5, T + 1), QPoint(W - 4, T + 2) })
        dc.fillRect(p.x(), p.y(), 1, 1, shadeColour);

    if (!s.captionText.isEmpty()) {
        const QRect rect = captionRect(s);
        dc.setFont(s.font);
        // The text is measured with the same font that was set on the painter; otherwise the
        // trimmed caption might not fit the rectangle.
        const QString text = TrimWord(s.captionText, rect.width(), QFontMetrics(s.font));
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        dc.setPen(platform::toQColor(s.barLight));
        dc.drawText(rect, flags, text);
        if (!lookOf(s.style).lightOnDark) {
            dc.setPen(shadeColour);
            // The dark copy goes over the light one, a pixel up and left, so the light text
            // remains as an edge at the lower right. Swapping the two would bury the dark text.
            dc.drawText(rect.translated(-1, -1), flags, text);
        }
    }
    // Drawn last because the Normal state repaints the band behind each button, which would erase
    // anything painted there earlier.
    DrawCaptionBtns(dc, s, ButtonState::Normal, s.barDark, -1);
}

void DrawCaptionBtns(QPainter &dc, const TitleBarScene &s, ButtonState state, Colour glyphColour, int index)
{
    for (int i = 0; i < 3; ++i)
        if (s.buttons[i].shown && (index == -1 || index == i))
            drawOneButton(dc, s, state, glyphColour, i);
}

} // namespace controls
