#pragma once

#include <QString>
#include <UpdateSettings.h>

namespace reader {

// The maker's web server as the caption names it.
inline const QString MakerWebAddress = QString::fromLatin1(updater::MakerAddress);

// The maker's web server the links open: the updater's server (Update.ini, found as the updater
// finds it, or its default), so one setting moves both programs; else MakerWebAddress.
QString MakerServer();

// The address of a path below MakerServer().
QString MakerPage(const QString &path);

} // namespace reader
