#pragma once

#include <WindowHandles.h>

namespace controls {

// The window-message types the subclassing helpers speak, under their usual short names.
using platform::HWND;
using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WPARAM;

} // namespace controls
