/*
 * Looks up the updater's server on each call, falls back to the fixed address, and builds page
 * addresses below the result.
 */
#include "Maker.h"

#include <UpdateSettings.h>

namespace reader {

QString MakerServer()
{
    const QString server = updater::readServer(updater::updateSettingsFile());
    return server.isEmpty() ? MakerWebAddress : server;
}

QString MakerPage(const QString &path)
{
    return updater::addressBelow(MakerServer(), path);
}

} // namespace reader
