#pragma once

#include "TitleBar.h"

#include <QImage>

class QPainter;
class QWidget;

namespace controls {

// The frame's surface: the persistent picture (band left of BarStart and the icon) and the
// canvas shown on screen, both at the device pixel ratio of the frame's screen.
class TitleBarPainter
{
public:
    explicit TitleBarPainter(QWidget &surface)
        : m_surface(surface)
    {
    }

    // Everything the painting reads; the frame keeps it in step with its state.
    TitleBarScene &scene() { return m_scene; }
    const TitleBarScene &scene() const { return m_scene; }

    // TitleBarHeightSetup: the caption font is the host's font made bold.
    void setUpHeight(const QFont &hostFont, int iconSize);
    int baseTitleHeight() const { return m_baseTitleHeight; }
    const QFont &captionFont() const { return m_captionFont; }

    bool hasPicture() const { return !m_picture.isNull(); }
    // The picture and canvas were made for another device pixel ratio (the frame changed screens).
    bool stale() const;
    void drawInitial(const QIcon &icon);
    // Clears the canvas to the background with the persistent picture on it.
    void clear(Colour background);
    void drawTitleBar();
    void drawCaptionButtons(ButtonState state, Colour glyphColour, int index);
    void paint(QPainter &painter) const;

private:
    qreal pixelRatio() const;

    QWidget &m_surface;
    TitleBarScene m_scene;
    QFont m_captionFont;
    int m_baseTitleHeight = 31;
    QImage m_picture;
    QImage m_canvas;
};

} // namespace controls
