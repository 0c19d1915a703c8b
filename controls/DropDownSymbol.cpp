/*
 * Draws a drop-down symbol as a character of the symbol font, or as fills and polygons when that
 * font is not installed. The number is reduced to its first character, which selects either the
 * glyph or the fallback shape. Characters without a fallback shape are still drawn as text.
 */
#include "DropDownSymbol.h"

#include <OleColor.h>
#include <QFontDatabase>
#include <QPainter>
#include <QPolygon>

namespace controls {
namespace {

const QString SymbolFont = QStringLiteral("Marlett");

bool symbolFontInstalled()
{
    // The font list is searched on the first call only, so a font installed later goes unnoticed
    // until the program restarts.
    static const bool installed = QFontDatabase::families().contains(SymbolFont, Qt::CaseInsensitive);
    return installed;
}

// A triangle of base 7 pointing the given way, centred on `centre`.
QPolygon triangle(QPoint centre, char direction)
{
    // The base spans 3 pixels either side of the centre and the tip lies 3 pixels from the base.
    // The default case is the downward triangle.
    const int x = centre.x();
    const int y = centre.y();
    switch (direction) {
    case '3':
        return QPolygon({ { x + 2, y - 3 }, { x + 2, y + 3 }, { x - 1, y } });
    case '4':
        return QPolygon({ { x - 1, y - 3 }, { x - 1, y + 3 }, { x + 2, y } });
    case '5':
        return QPolygon({ { x - 3, y + 1 }, { x + 3, y + 1 }, { x, y - 2 } });
    default:
        return QPolygon({ { x - 3, y - 1 }, { x + 3, y - 1 }, { x, y + 2 } });
    }
}

// The symbol's shape drawn with lines and fills, for a system without the symbol font.
bool drawFallback(QPainter &dc, const QRect &area, QChar symbol, const QColor &colour)
{
    const QPoint c = area.center();
    switch (symbol.toLatin1()) {
    case '0':
        dc.fillRect(c.x() - 3, c.y() + 2, 7, 2, colour);
        return true;
    case '1':
        dc.fillRect(c.x() - 4, c.y() - 4, 9, 2, colour);
        dc.fillRect(c.x() - 4, c.y() - 4, 1, 9, colour);
        dc.fillRect(c.x() + 4, c.y() - 4, 1, 9, colour);
        dc.fillRect(c.x() - 4, c.y() + 4, 9, 1, colour);
        return true;
    case '2':
        dc.fillRect(c.x() - 2, c.y() - 4, 7, 2, colour);
        dc.fillRect(c.x() + 4, c.y() - 4, 1, 6, colour);
        dc.fillRect(c.x() - 4, c.y() - 1, 7, 2, colour);
        dc.fillRect(c.x() - 4, c.y() - 1, 1, 6, colour);
        dc.fillRect(c.x() + 2, c.y() - 1, 1, 6, colour);
        dc.fillRect(c.x() - 4, c.y() + 4, 7, 1, colour);
        return true;
    case '3':
    case '4':
    case '5':
    case '6': {
        dc.save();
        dc.setPen(Qt::NoPen);
        dc.setBrush(colour);
        dc.drawPolygon(triangle(c, symbol.toLatin1()));
        dc.restore();
        return true;
    }
    default:
        // Nothing has been drawn at this point, so the caller can still draw the character itself.
        return false;
    }
}

} // namespace

void drawDropDownSymbol(QPainter &dc, const QRect &area, int symbol, Colour colour)
{
    // Only the leading character counts: 65 draws symbol 6, and a negative number gives a minus
    // sign, which has no shape and is drawn as text.
    const QChar first = QString::number(symbol).at(0);
    const QColor pen = platform::toQColor(colour);
    if (!symbolFontInstalled() && drawFallback(dc, area, first, pen))
        return;
    // Font and pen are changed below; saving keeps the caller's painter state intact.
    dc.save();
    if (symbolFontInstalled()) {
        QFont font(SymbolFont);
        font.setPixelSize(14);
        dc.setFont(font);
    }
    dc.setPen(pen);
    dc.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, QString(first));
    dc.restore();
}

} // namespace controls
