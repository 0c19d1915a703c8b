#pragma once

#include "SpTokens.h"

namespace platform {

// The audio server's outputs in index order: id is the sink name, description what users see.
// No server or no output gives an empty list.
QList<SpObjectToken> pulseOutputs();

} // namespace platform
