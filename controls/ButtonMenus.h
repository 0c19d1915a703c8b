#pragma once

#include <QChar>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

namespace controls {

// Menu placement flags.
constexpr int TPM_CENTERALIGN = 4;
constexpr int TPM_RIGHTALIGN = 8;
constexpr int TPM_VCENTERALIGN = 16;
constexpr int TPM_BOTTOMALIGN = 32;

// Where a button of width × height shows its popup menu for an alignment value: the point in
// the button's coordinates and the placement flags it adds. None for an unknown alignment.
struct PopupPlacement
{
    QPoint at;
    int flags = 0;
};
std::optional<PopupPlacement> popupMenuPlacement(int align, int width, int height);

// The menu's top-left corner for a placement point and flags.
QPoint popupMenuTopLeft(QPoint at, int flags, QSize menuSize);

// The access key of a caption: the character after the first single "&" ("&&" is a literal
// ampersand), lower-cased; null when there is none.
QChar accessKeyOf(const QString &caption);

} // namespace controls
