/*
 * Works out where a button's popup menu opens and which key its caption answers to; a placement's
 * point and flags become a corner once the menu's size is known.
 */
#include "ButtonMenus.h"

namespace controls {

std::optional<PopupPlacement> popupMenuPlacement(int align, int width, int height)
{
    switch (align) {
    case 0:
        return PopupPlacement { { 0, height }, 0 };
    case 1:
        // The menu's bottom edge meets the button's top edge, so it opens upwards.
        return PopupPlacement { { 0, 0 }, TPM_BOTTOMALIGN };
    case 2:
        return PopupPlacement { { 0, 0 }, TPM_RIGHTALIGN };
    case 3:
        return PopupPlacement { { width, 0 }, 0 };
    case 4:
        return PopupPlacement { { 0, 0 }, TPM_RIGHTALIGN | TPM_BOTTOMALIGN };
    case 5:
        return PopupPlacement { { 0, height }, TPM_RIGHTALIGN };
    case 6:
        return PopupPlacement { { width, 0 }, TPM_BOTTOMALIGN };
    case 7:
        return PopupPlacement { { width, height }, 0 };
    default:
        return std::nullopt;
    }
}

QPoint popupMenuTopLeft(QPoint at, int flags, QSize menuSize)
{
    // Right alignment wins over centring: x = 100 with a menu 80 wide gives 20.
    if (flags & TPM_RIGHTALIGN)
        at.rx() -= menuSize.width();
    else if (flags & TPM_CENTERALIGN)
        at.rx() -= menuSize.width() / 2;
    if (flags & TPM_BOTTOMALIGN)
        at.ry() -= menuSize.height();
    else if (flags & TPM_VCENTERALIGN)
        at.ry() -= menuSize.height() / 2;
    return at;
}

QChar accessKeyOf(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            // Steps over the second ampersand as well, so "a&&b&c" gives c and not b.
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return {};
}

} // namespace controls
