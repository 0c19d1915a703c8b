/*
 * Paints a square emblem, a book with one character on it, using proportions of the requested size
 * so that it scales to each caller's label.
 */
#include "Emblem.h"

#include <QPainter>

namespace dictionary {

QPixmap wordvaultEmblem(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF book(size * 0.08, size * 0.12, size * 0.84, size * 0.76);
    // The outline scales with the emblem but stays at least one pixel wide: size 48 gives 2.0,
    // size 12 gives 1.0 instead of 0.5.
    painter.setPen(QPen(QColor(0, 64, 0), qMax(1.0, size / 24.0)));
    painter.setBrush(QColor(0, 128, 64));
    painter.drawRoundedRect(book, size * 0.08, size * 0.08);
    painter.setBrush(QColor(250, 250, 235));
    painter.drawRect(book.adjusted(size * 0.1, size * 0.08, -size * 0.06, -size * 0.08));
    QFont font(QStringLiteral("SimSun"));
    font.setPixelSize(qMax(6, int(size * 0.42)));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0, 64, 0));
    painter.drawText(book, Qt::AlignCenter, QStringLiteral("词"));
    return picture;
}

} // namespace dictionary
