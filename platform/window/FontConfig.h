#pragma once

namespace platform {

// Loads the system's font configuration on a thread of its own. Qt loads it when the first text
// is measured, which would cost the window's thread about 7 ms; called before the application
// object is made, it runs while the second core has nothing else to do.
void startFontConfigInBackground();

} // namespace platform
