#pragma once

#include "SpTokens.h"

namespace platform {

// The audio server's outputs in index order: id is the sink name, description what users see.
// No server or no output gives an empty list.
QList<SpObjectToken> pulseOutputs();

// How log lines name an output: "the audio output "Speakers"", or the server's default output
// for a null token.
QString nameOfOutput(const SpObjectToken &output);

} // namespace platform
