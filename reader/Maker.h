#pragma once

#include <QString>

namespace reader {

// The maker's web server: the window caption and the web links name it.
inline const QString MakerWebAddress = QStringLiteral("http://www.vocalio.cn/");

} // namespace reader
