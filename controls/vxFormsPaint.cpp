/*
 * Turns the settings into colours and draws the frame with them. The theme gives a colour pair,
 * the pair gives the bar colours and possibly the background, and syncScene copies these with
 * size, caption and button visibility into the painter's scene before drawing. Refresh works out
 * only the background, so SetThemeColor has to run before it when the theme or the active state
 * changes. The drawing routines run inside guard, which sends their failures to the error log.
 */
#include "vxFormsPrivate.h"

#include <Desktop.h>
#include <QAbstractButton>
#include <QAbstractScrollArea>

namespace controls {

ThemePair vxForms::Impl::GetGradientColor()
{
    ThemePair scheme;
    if (schemeThemePair(platform::desktopColorSchemeName(), scheme))
        return scheme;
    // An unknown scheme keeps the previous pair; blue before any pair was set.
    return pairSet ? pair : SetDefaultThemeColor(0);
}

void vxForms::Impl::SetThemeColor()
{
    // The pair comes from the desktop scheme, from the two custom colours or from a numbered
    // theme, in that order of testing.
    if (settings.themeColor == SystemTheme)
        pair = GetGradientColor();
    else if (settings.themeColor == CustomTheme)
        pair = { platform::translateColor(settings.colorFrom), platform::translateColor(settings.colorTo) };
    else
        pair = SetDefaultThemeColor(settings.themeColor);
    // From now on GetGradientColor can fall back on the previous pair instead of theme 0.
    pairSet = true;
    // The pair stays free of the active state; only the bar colours depend on it, so each
    // activation change can derive them afresh.
    const ThemePair painting = paintingColours(pair, isActive);
    barDark = painting.dark;
    barLight = painting.light;
}

Colour vxForms::Impl::backgroundByStyle() const
{
    switch (settings.backColorStyle) {
    case 1:
        // This background follows the bar, so it changes with the theme and with activation.
        return barLight;
    case 2:
        return platform::translateColor(settings.customBackColor);
    default:
        return platform::translateColor(platform::systemColor(platform::COLOR_BTNFACE));
    }
}

void vxForms::Impl::syncScene()
{
    TitleBarScene &s = scene();
    s.width = q->width();
    s.height = q->height();
    s.style = settings.style;
    s.titleHeight = titleHeight();
    s.barDark = barDark;
    s.barLight = barLight;
    s.background = background;
    s.titleBarShadow = settings.titleBarShadow;
    s.iconSize = settings.iconSize;
    // Before run time the scene shows the normal state, even when the stored window state is 2.
    s.maximized = runTime && maximized();
    s.captionText = captionText;
    s.font = painter.captionFont();
    for (int i = 0; i < 3; ++i)
        s.buttons[i].shown = i == CloseBtn ? settings.closeButton
            : i == MaxBtn                  ? settings.maxButton
                                           : settings.minButton;
    // Comes last because it works on the scene filled in above.
    placeCaptionButtons(s);
}

void vxForms::Impl::TitleBarHeightSetup()
{
    painter.setUpHeight(host ? host->font() : q->font(), settings.iconSize);
}

void vxForms::Impl::DrawTitleBarInitial()
{
    guard(
        QStringLiteral("DrawTitleBarInitial"),
        [this] {
            const QIcon icon = form().windowIcon();
            syncScene();
            painter.drawInitial(icon);
        },
        true);
}

void vxForms::Impl::clearSurface()
{
    painter.clear(background);
}

void vxForms::Impl::DrawTitleBar()
{
    guard(
        QStringLiteral("DrawTitleBar"),
        [this] {
            const QString caption = form().windowTitle();
            // An empty window title does not wipe the caption; the last text that was not empty
            // stays.
            if (runTime && !caption.isEmpty() && caption != captionText)
                captionText = caption;
            syncScene();
            painter.drawTitleBar();
            // With the indexes back at -1, the next move over a button counts as a fresh entry and
            // draws it hot again.
            resetHotButtons();
        },
        true);
}

void vxForms::Impl::resetHotButtons()
{
    q->unsetCursor();
    hotButton = -1;
    lastHotButton = -1;
}

void vxForms::Impl::DrawCaptionBtns(ButtonState state, Colour glyphColour, int index)
{
    guard(QStringLiteral("DrawCaptionBtns"), [&] {
        // Indexes 0 to 2 name one button and -1 is also let through. An index of 3 raises error 9,
        // which guard traps, so nothing is drawn.
        if (index < -1 || index > 2)
            throw ControlError { 9, QStringLiteral("Subscript out of range") };
        painter.drawCaptionButtons(state, glyphColour, index);
    });
}

void vxForms::Impl::PaintCaptionBtns(int index)
{
    guard(QStringLiteral("PaintCaptionBtns"), [&] {
        if (index == -1) {
            DrawCaptionBtns(ButtonState::Normal, barDark, -1);
            resetHotButtons();
            return;
        }
        for (int i = 0; i < 3; ++i)
            if (scene().buttons[i].shown)
                DrawCaptionBtns(i == index ? ButtonState::Hot : ButtonState::Normal, barDark, i);
    });
}

void vxForms::Impl::repaintOnResize()
{
    guard(QStringLiteral("UserControl_Resize"), [this] {
        // The surface is cleared before the title bar is drawn, or the bar would be wiped. The
        // grips are placed after ReSize is emitted, so they fit whatever size its handlers leave
        // the host with.
        clearSurface();
        if (settings.changeAllBackgrounds)
            ApplyBackgroundToControls(background);
        DrawTitleBar();
        Q_EMIT q->ReSize();
        placeGrips();
    });
}

void vxForms::Impl::Refresh(bool force)
{
    guard(QStringLiteral("Refresh"), [&] {
        // Must be settled first, since recolouring the controls and clearing the surface both use
        // it.
        background = backgroundByStyle();
        if (force || settings.changeAllBackgrounds)
            ApplyBackgroundToControls(background);
        DrawTitleBarInitial();
        repaintOnResize();
    });
}

void vxForms::Impl::ApplyBackgroundToControls(Colour colour)
{
    guard(QStringLiteral("ApplyBackgroundToControls"), [&] { recolour(form(), platform::toQColor(colour)); });
}

// Walks the tree below parent, leaving out separate windows and the two grips, known by their
// object names. The frame itself is not recoloured but is still entered, because the content
// controls are its children.
void vxForms::Impl::recolour(QWidget &parent, const QColor &colour)
{
    for (QObject *child : parent.children()) {
        auto *control = qobject_cast<QWidget *>(child);
        if (!control || control->isWindow() || control->objectName() == QLatin1String("m_picRight")
            || control->objectName() == QLatin1String("m_picBottom"))
            continue;
        auto *scrollArea = qobject_cast<QAbstractScrollArea *>(control);
        const QWidget *face = scrollArea ? scrollArea->viewport() : control;
        // Controls on the system window-background colour (text boxes, lists) keep it.
        if (control != q && face->backgroundRole() != QPalette::Base) {
            QPalette palette = control->palette();
            palette.setColor(QPalette::Window, colour);
            if (qobject_cast<QAbstractButton *>(control))
                palette.setColor(QPalette::Button, colour);
            control->setPalette(palette);
            // Without this a plain widget would not paint its new Window colour.
            control->setAutoFillBackground(true);
        }
        // The walk stops at a scroll area, so controls placed inside one keep their colours.
        if (!scrollArea)
            recolour(*control, colour);
    }
}

} // namespace controls
