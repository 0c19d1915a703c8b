#pragma once

#include "ComTypes.h"
#include "Guid.h"

#include <QList>
#include <QPair>
#include <QString>

namespace platform {

// The per-user component registry: a file of "Key\Path" = value entries that libraries
// write when they register and that creation by class id reads. It lives in the user's
// config folder ("speakdesk/components.json"), or at SPEAKDESK_COMPONENT_REGISTRY when that
// environment variable names a file (tests use it to stay isolated).
namespace ComponentRegistry {

using Entry = QPair<QString, QString>;

QString filePath();

// Writes all entries in one step, under a lock, so two programs registering at once
// cannot lose each other's entries. Writing the same entries again changes nothing.
HRESULT add(const QList<Entry> &entries);
// Removes exactly the keys of these entries and nothing else.
HRESULT remove(const QList<Entry> &entries);
// The value of a key, or an empty string.
QString value(const QString &key);

QString classKey(const CLSID &clsid, const QString &name);

} // namespace ComponentRegistry

// The file of the shared library that contains address (for a library registering itself).
QString libraryFileOf(const void *address);

} // namespace platform
