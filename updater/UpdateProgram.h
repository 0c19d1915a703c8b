#pragma once

namespace updater {

// The Update program on a running QApplication: shows its window and runs until it closes.
int runUpdate();

} // namespace updater
