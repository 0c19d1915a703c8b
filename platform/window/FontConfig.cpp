#include "FontConfig.h"

#include <fontconfig/fontconfig.h>
#include <future>

namespace platform {

void startFontConfigInBackground()
{
    // fontconfig publishes its configuration atomically, so Qt asking at the same time only loads
    // it twice. The future waits for the thread when the program ends.
    static const std::future<void> loading = std::async(std::launch::async, [] { FcInit(); });
}

} // namespace platform
