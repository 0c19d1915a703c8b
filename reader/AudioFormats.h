#pragma once

#include <QString>

namespace reader {

// The format list holds the engine's 36 device formats; entry p carries format type 4 + p.
constexpr int AudioFormatCount = 36;
constexpr int FirstAudioFormatType = 4;

// "SAFT22kHz16BitMono" and the like, for list position 0..35.
QString audioFormatName(int position);

} // namespace reader
