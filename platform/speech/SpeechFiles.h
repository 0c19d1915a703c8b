#pragma once

#include "SpeechJob.h"

#include <QByteArray>
#include <QString>

namespace platform {

// What a file given to Speak holds. Throws SpError when it is missing, unreadable, or a wave
// file the layer cannot decode.
SpeechJob::Source checkSpeechFile(const QString &path);

// Text file content, decoded as the reader opens text files (platform::decodeTextFile). Throws
// SpError.
QString readTextFile(const QString &path);

} // namespace platform
