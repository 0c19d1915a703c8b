/*
 * Supplies two fonts at fixed point sizes and registers one CJK face as Qt's substitute for both
 * names, which Qt uses when a face is missing.
 */
#include "Fonts.h"

namespace controls {

namespace {
const QString CjkFallback = QStringLiteral("WenQuanYi Micro Hei");
} // namespace

void installFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("宋体"), CjkFallback);
    QFont::insertSubstitution(QStringLiteral("Tahoma"), CjkFallback);
}

QFont songTi9()
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(9);
    return font;
}

QFont tahoma825()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    return font;
}

} // namespace controls
