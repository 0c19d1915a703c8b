/*
 * Paints a title bar in two layers: a persistent picture, and a canvas that takes a background, a
 * copy of the picture and then strokes on top. While the surface is hidden, requests are queued
 * with copies of what they need. drawWaiting empties that queue before any direct drawing and at
 * paint, so older and newer drawing keep their order. The usual sequence is drawInitial, clear,
 * then the strokes, because a picture reaches the canvas only through a clear.
 */
#include "TitleBarPainter.h"

#include <OleColor.h>
#include <QIcon>
#include <QPainter>
#include <QWidget>
#include <utility>

namespace controls {

qreal TitleBarPainter::pixelRatio() const
{
    return m_surface.devicePixelRatioF();
}

void TitleBarPainter::setUpHeight(const QFont &hostFont, int iconSize)
{
    // Only the caption is bold: the frame's own font would pass on to its content.
    m_captionFont = hostFont;
    m_captionFont.setBold(true);
    m_baseTitleHeight = BaseTitleHeight(m_captionFont, iconSize);
}

bool TitleBarPainter::stale() const
{
    // A queued clear will remake the canvas at its own ratio, so that ratio is compared and not
    // the old canvas's.
    if (m_waitingCanvas && m_waitingCanvas->background)
        return m_waitingCanvas->pixelRatio != pixelRatio();
    return m_canvas.isNull() || m_canvas.devicePixelRatio() != pixelRatio();
}

bool TitleBarPainter::waits() const
{
    return !m_surface.isVisible();
}

void TitleBarPainter::drawInitial(const QIcon &icon)
{
    m_scene.pixelRatio = pixelRatio();
    const int side = m_scene.iconSize;
    m_scene.icon = icon.isNull() ? QPixmap() : icon.pixmap(QSize(side, side), m_scene.pixelRatio);
    // With an icon the value is the last pixel column, 199 for a surface 200 wide; without one it
    // is 0.
    m_scene.barStart = m_scene.icon.isNull() ? 0 : m_surface.width() - 1;
    if (waits()) {
        m_waitingPicture = WaitingPicture { m_scene, ++m_pictureRequests };
        return;
    }
    drawWaiting();
    DrawTitleBarInitial(m_picture, m_scene);
}

void TitleBarPainter::clear(Colour background)
{
    if (waits()) {
        // Clearing covers everything drawn before it.
        m_waitingCanvas = WaitingCanvas { background, pixelRatio(), m_waitingPicture, {} };
        return;
    }
    drawWaiting();
    clearCanvas(background, pixelRatio());
}

void TitleBarPainter::clearCanvas(Colour background, qreal ratio)
{
    // At least one pixel each way: a surface of size 0 would give a null image, on which no
    // painter can begin.
    const QSize size(std::max(m_surface.width(), 1), std::max(m_surface.height(), 1));
    // The canvas is redrawn on every style, colour and size change: keeping its memory spares
    // the system a fresh megabyte of pages each time.
    if (m_canvas.size() != size * ratio || m_canvas.devicePixelRatio() != ratio) {
        m_canvas = QImage(size * ratio, QImage::Format_RGB32);
        m_canvas.setDevicePixelRatio(ratio);
    }
    m_canvas.fill(platform::toQColor(background));
    QPainter dc(&m_canvas);
    dc.drawImage(0, 0, m_picture);
}

void TitleBarPainter::stroke(std::function<void(QPainter &)> draw)
{
    if (waits()) {
        // Without a queued clear the background stays unset, and the strokes later land on the
        // canvas as it is.
        if (!m_waitingCanvas)
            m_waitingCanvas.emplace();
        m_waitingCanvas->strokes.push_back(std::move(draw));
        return;
    }
    drawWaiting();
    QPainter dc(&m_canvas);
    draw(dc);
    m_surface.update();
}

void TitleBarPainter::drawTitleBar()
{
    // The scene is copied, as the stroke may run after m_scene has changed.
    stroke([scene = m_scene](QPainter &dc) { DrawTitleBar(dc, scene); });
}

void TitleBarPainter::drawCaptionButtons(ButtonState state, Colour glyphColour, int index)
{
    stroke([scene = m_scene, state, glyphColour, index](
               QPainter &dc) { DrawCaptionBtns(dc, scene, state, glyphColour, index); });
}

void TitleBarPainter::drawWaiting()
{
    const std::optional<WaitingPicture> picture = std::exchange(m_waitingPicture, std::nullopt);
    const std::optional<WaitingCanvas> canvas = std::exchange(m_waitingCanvas, std::nullopt);
    // The canvas is cleared with the picture of its moment; a picture asked for after that
    // stays for the next clearing.
    bool pictureDrawn = false;
    if (canvas && canvas->background) {
        if (canvas->picture) {
            DrawTitleBarInitial(m_picture, canvas->picture->scene);
            pictureDrawn = picture && canvas->picture->request == picture->request;
        }
        clearCanvas(*canvas->background, canvas->pixelRatio);
    }
    if (canvas && !canvas->strokes.empty() && !m_canvas.isNull()) {
        QPainter dc(&m_canvas);
        for (const auto &draw : canvas->strokes)
            draw(dc);
    }
    // Picture 1, a clear, then picture 2: the clear draws picture 1, the request numbers differ,
    // and picture 2 is drawn here, too late for this canvas.
    if (picture && !pictureDrawn)
        DrawTitleBarInitial(m_picture, picture->scene);
}

void TitleBarPainter::paint(QPainter &painter)
{
    drawWaiting();
    painter.drawImage(0, 0, m_canvas);
}

} // namespace controls
