#pragma once

#include <QByteArrayView>
#include <QString>

class QIODevice;

namespace platform {

// Writes every byte to the device, going on after a short write: a file device takes what fits
// on a full disk and reports the failure only on the next write. Returns why the bytes could not
// all be written ("No space left on device" when the device itself gives no reason), empty when
// they were.
QString writeAll(QIODevice &device, QByteArrayView bytes);

// Replaces the file at path with bytes, through a temporary file (QSaveFile): the old file stays
// unless every byte was written and committed. Returns why not, empty on success.
QString saveFileContents(const QString &path, QByteArrayView bytes);

} // namespace platform
