#include "TitleBarPainter.h"

#include <OleColor.h>
#include <QIcon>
#include <QPainter>
#include <QWidget>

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
    return m_canvas.isNull() || m_canvas.devicePixelRatio() != pixelRatio();
}

void TitleBarPainter::drawInitial(const QIcon &icon)
{
    m_scene.pixelRatio = pixelRatio();
    const int side = m_scene.iconSize;
    m_scene.icon = icon.isNull() ? QPixmap() : icon.pixmap(QSize(side, side), m_scene.pixelRatio);
    m_scene.barStart = m_scene.icon.isNull() ? 0 : m_surface.width() - 1;
    DrawTitleBarInitial(m_picture, m_scene);
}

void TitleBarPainter::clear(Colour background)
{
    const qreal ratio = pixelRatio();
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

void TitleBarPainter::drawTitleBar()
{
    QPainter dc(&m_canvas);
    DrawTitleBar(dc, m_scene);
    m_surface.update();
}

void TitleBarPainter::drawCaptionButtons(ButtonState state, Colour glyphColour, int index)
{
    QPainter dc(&m_canvas);
    DrawCaptionBtns(dc, m_scene, state, glyphColour, index);
    m_surface.update();
}

void TitleBarPainter::paint(QPainter &painter) const
{
    painter.drawImage(0, 0, m_canvas);
}

} // namespace controls
