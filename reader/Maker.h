#pragma once

#include <QString>

namespace reader {

// The maker's web server as the caption names it.
inline const QString MakerWebAddress = QStringLiteral("http://www.vocalio.cn/");

// The maker's web server the links open: the updater's Server setting (Update.ini, found as the
// updater finds it), so one setting moves both programs; else MakerWebAddress.
QString MakerServer();

// The address of a path below MakerServer().
QString MakerPage(const QString &path);

} // namespace reader
