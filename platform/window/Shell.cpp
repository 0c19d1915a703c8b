#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

bool shellOpen(const QString &address)
{
    return QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

} // namespace platform
