#pragma once

#include <QString>
#include <SpStreams.h>

namespace reader {

// The compressed formats offered after the save dialog's wave entries: "desc|pattern|...".
QString compressedAudioFilter();
// The kind of file to write: a typed extension the reader knows wins, else the chosen entry of
// the wave filter followed by compressedAudioFilter() (1-based); anything else is a wave file.
platform::AudioFileType saveFileType(const QString &fileName, int filterIndex);

} // namespace reader
