#pragma once

#include "TitleBar.h"

#include <QImage>
#include <functional>
#include <optional>
#include <vector>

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

    bool hasPicture() const { return !m_picture.isNull() || m_waitingPicture; }
    // The picture and canvas were made for another device pixel ratio (the frame changed screens).
    bool stale() const;
    void drawInitial(const QIcon &icon);
    // Clears the canvas to the background with the persistent picture on it.
    void clear(Colour background);
    void drawTitleBar();
    void drawCaptionButtons(ButtonState state, Colour glyphColour, int index);
    void paint(QPainter &painter);

private:
    // What was asked for while the frame was out of sight, with the scene of its moment: a frame
    // set up before it is shown (each of its style, theme and size redraws everything) is drawn
    // once, when it is first painted.
    struct WaitingPicture
    {
        TitleBarScene scene;
        int request = 0; // counts the pictures asked for
    };
    struct WaitingCanvas
    {
        // Set when the canvas is to be cleared: to this background, at this pixel ratio, with
        // the picture of that moment (unset: the picture already drawn).
        std::optional<Colour> background;
        qreal pixelRatio = 1;
        std::optional<WaitingPicture> picture;
        std::vector<std::function<void(QPainter &)>> strokes;
    };

    qreal pixelRatio() const;
    bool waits() const;
    // Draws what waits, in the order it was asked for.
    void drawWaiting();
    void stroke(std::function<void(QPainter &)> draw);
    void clearCanvas(Colour background, qreal ratio);

    QWidget &m_surface;
    TitleBarScene m_scene;
    QFont m_captionFont;
    int m_baseTitleHeight = 31;
    QImage m_picture;
    QImage m_canvas;
    int m_pictureRequests = 0;
    std::optional<WaitingPicture> m_waitingPicture;
    std::optional<WaitingCanvas> m_waitingCanvas;
};

} // namespace controls
