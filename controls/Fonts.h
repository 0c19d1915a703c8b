#pragma once

#include <QFont>

namespace controls {

// The form's fonts by the face names the window asks for. Faces missing on this system fall back to an
// installed CJK face, so the Chinese captions always render.
void installFontSubstitutes();
QFont songTi9();
QFont tahoma825();

} // namespace controls
