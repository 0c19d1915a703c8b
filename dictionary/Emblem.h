#pragma once

#include <QPixmap>

namespace dictionary {

// The control's emblem: shown in the designer, the About box and the property page.
QPixmap wordvaultEmblem(int size);

} // namespace dictionary
