#include "vxFormsPrivate.h"

#include <Desktop.h>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QPainter>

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
    if (themeColor == SystemTheme)
        pair = GetGradientColor();
    else if (themeColor == CustomTheme)
        pair = { platform::translateColor(colorFrom), platform::translateColor(colorTo) };
    else
        pair = SetDefaultThemeColor(themeColor);
    pairSet = true;
    const ThemePair painting = paintingColours(pair, isActive);
    barDark = painting.dark;
    barLight = painting.light;
}

Colour vxForms::Impl::backgroundByStyle() const
{
    switch (backColorStyle) {
    case 1:
        return barLight;
    case 2:
        return platform::translateColor(customBackColor);
    default:
        return platform::translateColor(platform::systemColor(platform::COLOR_BTNFACE));
    }
}

void vxForms::Impl::syncScene()
{
    scene.width = q->width();
    scene.height = q->height();
    scene.style = style;
    scene.titleHeight = titleHeight();
    scene.barDark = barDark;
    scene.barLight = barLight;
    scene.background = background;
    scene.titleBarShadow = titleBarShadow;
    scene.iconSize = iconSize;
    scene.maximized = runTime && maximized();
    scene.captionText = captionText;
    scene.font = captionFont;
    for (int i = 0; i < 3; ++i)
        scene.buttons[i].shown = i == CloseBtn ? closeButton : i == MaxBtn ? maxButton : minButton;
    placeCaptionButtons(scene);
}

void vxForms::Impl::TitleBarHeightSetup()
{
    // Only the caption is bold: the frame's own font would pass on to its content.
    captionFont = host ? host->font() : q->font();
    captionFont.setBold(true);
    baseTitleHeight = BaseTitleHeight(captionFont, iconSize);
}

void vxForms::Impl::DrawTitleBarInitial()
{
    guard(
        QStringLiteral("DrawTitleBarInitial"),
        [this] {
            const QIcon icon = form().windowIcon();
            syncScene();
            scene.icon = icon.isNull() ? QPixmap() : icon.pixmap(iconSize, iconSize);
            scene.barStart = scene.icon.isNull() ? 0 : q->width() - 1;
            controls::DrawTitleBarInitial(picture, scene);
        },
        true);
}

void vxForms::Impl::clearSurface()
{
    canvas = QImage(std::max(q->width(), 1), std::max(q->height(), 1), QImage::Format_RGB32);
    canvas.fill(platform::toQColor(background));
    QPainter dc(&canvas);
    dc.drawImage(0, 0, picture);
}

void vxForms::Impl::DrawTitleBar()
{
    guard(
        QStringLiteral("DrawTitleBar"),
        [this] {
            const QString caption = form().windowTitle();
            if (runTime && !caption.isEmpty() && caption != captionText)
                captionText = caption;
            syncScene();
            QPainter dc(&canvas);
            controls::DrawTitleBar(dc, scene);
            resetHotButtons();
            q->update();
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
        if (index < -1 || index > 2)
            throw ControlError { 9, QStringLiteral("Subscript out of range") };
        QPainter dc(&canvas);
        controls::DrawCaptionBtns(dc, scene, state, glyphColour, index);
        q->update();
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
            if (scene.buttons[i].shown)
                DrawCaptionBtns(i == index ? ButtonState::Hot : ButtonState::Normal, barDark, i);
    });
}

void vxForms::Impl::repaintOnResize()
{
    guard(QStringLiteral("UserControl_Resize"), [this] {
        clearSurface();
        if (changeAllBackgrounds)
            ApplyBackgroundToControls(background);
        DrawTitleBar();
        Q_EMIT q->ReSize();
        placeGrips();
    });
}

void vxForms::Impl::Refresh(bool force)
{
    guard(QStringLiteral("Refresh"), [&] {
        background = backgroundByStyle();
        if (force || changeAllBackgrounds)
            ApplyBackgroundToControls(background);
        DrawTitleBarInitial();
        repaintOnResize();
    });
}

void vxForms::Impl::ApplyBackgroundToControls(Colour colour)
{
    guard(QStringLiteral("ApplyBackgroundToControls"), [&] { recolour(form(), platform::toQColor(colour)); });
}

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
            control->setAutoFillBackground(true);
        }
        if (!scrollArea)
            recolour(*control, colour);
    }
}

} // namespace controls
