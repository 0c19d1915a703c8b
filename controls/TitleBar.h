#pragma once

#include "FrameDrawing.h"

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <array>

class QFontMetrics;
class QImage;

namespace controls {

// A theme's dark and light colours.
struct ThemePair
{
    Colour dark = 0;
    Colour light = 0;
};

constexpr int ThemeCount = 7;
constexpr int CustomTheme = 5;
constexpr int SystemTheme = 6;
constexpr int StyleCount = 6;

// The fixed pairs of themes 0 to 4 (blue, silver, olive, grey-green, brown).
ThemePair SetDefaultThemeColor(int theme);
// The pair for a visual-style colour scheme name, or none for a name the table lacks.
bool schemeThemePair(const QString &schemeName, ThemePair &pair);
// BarDark and BarLight: the pair, lightened towards white at weight 190 while inactive.
ThemePair paintingColours(ThemePair pair, bool active);
// BlendColor(BarDark, black, 128).
Colour darkShade(Colour barDark);

enum CaptionButtonIndex { CloseBtn = 0, MaxBtn = 1, MinBtn = 2 };
enum class ButtonState { Normal = 0, Hot = 1, Pressed = 2 };

struct CaptionButton
{
    int left = 0;
    int top = 0;
    int width = 18;
    int height = 18;
    QString toolTip;
    bool shown = false;
};

// Everything the title bar painting reads.
struct TitleBarScene
{
    int width = 0;
    int height = 0;
    int style = 0;
    int titleHeight = 31;
    Colour barDark = 0;
    Colour barLight = 0;
    Colour background = 0;
    bool titleBarShadow = true;
    int barStart = 0;
    QPixmap icon;
    int iconSize = 16;
    std::array<CaptionButton, 3> buttons;
    int leftmostButton = -1;
    // Draw the restore glyph on the maximize button.
    bool maximized = false;
    QString captionText;
    QFont font;
    // Device pixels per pixel of the surface drawn on.
    qreal pixelRatio = 1.0;
};

int BaseTitleHeight(const QFont &font, int iconSize);
int titleHeightFor(int style, int baseTitleHeight);
int ButtonTop(int style, int titleHeight);

// Places the shown buttons at the right of the bar, 21 pixels apart.
void placeCaptionButtons(TitleBarScene &scene);
// Where the caption goes (already moved for the icon).
QRect captionRect(const TitleBarScene &scene);
QString TrimWord(const QString &text, int width, const QFontMetrics &metrics);
// The first shown button with left < x < left + 18 and top < y < top + 18, else −1.
int HitTestCaptionBtn(const TitleBarScene &scene, int x, int y);

// The style's band from x over width.
void paintBand(QPainter &dc, const TitleBarScene &scene, int x, int width, bool outline);
// The persistent picture, at the scene's pixel ratio: background, band over the whole bar when
// there is an icon, icon.
void DrawTitleBarInitial(QImage &picture, const TitleBarScene &scene);
// Band from BarStart, border, shadow, corners, caption and the caption buttons' glyphs.
void DrawTitleBar(QPainter &dc, const TitleBarScene &scene);
// One button (index) or all shown buttons (−1) in a state.
void DrawCaptionBtns(
    QPainter &dc, const TitleBarScene &scene, ButtonState state, Colour glyphColour, int index);

} // namespace controls
