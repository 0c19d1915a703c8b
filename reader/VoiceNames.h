#pragma once

#include <QString>

namespace platform {
class SpObjectToken;
}

namespace reader {

// The name VoiceCB shows for a voice: its language in Chinese, then the engine's own name
// ("英语（美国） English (America)"); the automatic readings by what they read
// ("自动（中文 / 英文）"). A voice whose language we cannot name keeps the engine's name.
QString voiceDisplayName(const platform::SpObjectToken &voice);

} // namespace reader
