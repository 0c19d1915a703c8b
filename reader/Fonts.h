#pragma once

#include <QFont>

namespace reader {

// The form's fonts by their design names. Faces missing on this system fall back to an
// installed CJK face, so the Chinese captions always render.
void installFontSubstitutes();
QFont songTi9();
QFont tahoma825();

} // namespace reader
