/*
 * Forwards the push button's clicked signal as Click and sets the back colour through the
 * palette's Button role.
 */
#include "VxButton.h"

namespace reader {

VxButton::VxButton(QWidget *parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &VxButton::Click);
}

void VxButton::setBackColor(const QColor &color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Button, color);
    setPalette(colours);
}

} // namespace reader
