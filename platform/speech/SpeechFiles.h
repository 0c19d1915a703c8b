#pragma once

#include "SpeechJob.h"

#include <QByteArray>
#include <QString>

namespace platform {

// What a file given to Speak holds. Throws SpError when it is missing, unreadable, or a wave
// file the layer cannot decode.
SpeechJob::Source checkSpeechFile(const QString &path);

// Text file content: UTF-8 when the bytes are valid UTF-8 (a byte-order mark is skipped),
// otherwise the system code page (platform::ansiCodePage(), GBK by default). Throws SpError.
QString readTextFile(const QString &path);

} // namespace platform
