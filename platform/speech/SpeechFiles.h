#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Whether the file starts like a RIFF/WAVE file.
bool isWaveFile(const QString &path);

// Text file content: UTF-8 when the bytes are valid UTF-8 (a byte-order mark is skipped),
// otherwise the system code page (SPEAKDESK_CODE_PAGE, GBK by default). Throws SpError.
QString readTextFile(const QString &path);
QString decodeText(const QByteArray &bytes);

} // namespace platform
