#include "ComponentRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <dlfcn.h>

namespace platform::ComponentRegistry {
namespace {

bool load(QJsonObject &registry)
{
    QFile file(filePath());
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false; // A damaged registry is left alone rather than overwritten.
    registry = document.object();
    return true;
}

bool save(const QJsonObject &registry)
{
    QSaveFile file(filePath());
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(registry).toJson()) >= 0
        && file.commit();
}

template <typename Change> HRESULT update(Change change)
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(5000))
        return E_FAIL;
    QJsonObject registry;
    if (!load(registry))
        return E_FAIL;
    if (!change(registry))
        return S_OK;
    return save(registry) ? S_OK : E_FAIL;
}

} // namespace

QString filePath()
{
    const QString moved = qEnvironmentVariable("SPEAKDESK_COMPONENT_REGISTRY");
    if (!moved.isEmpty())
        return moved;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("speakdesk/components.json"));
}

HRESULT add(const QList<Entry> &entries)
{
    return update([&](QJsonObject &registry) {
        bool changed = false;
        for (const auto &[key, value] : entries) {
            if (registry.value(key).toString() != value || !registry.contains(key)) {
                registry.insert(key, value);
                changed = true;
            }
        }
        return changed;
    });
}

HRESULT remove(const QList<Entry> &entries)
{
    return update([&](QJsonObject &registry) {
        bool changed = false;
        for (const auto &entry : entries) {
            if (registry.contains(entry.first)) {
                registry.remove(entry.first);
                changed = true;
            }
        }
        return changed;
    });
}

QString value(const QString &key)
{
    QJsonObject registry;
    return load(registry) ? registry.value(key).toString() : QString();
}

QString classKey(const CLSID &clsid, const QString &name)
{
    return QStringLiteral("CLSID\\") + guidToString(clsid) + u'\\' + name;
}

} // namespace platform::ComponentRegistry

namespace platform {

QString libraryFileOf(const void *address)
{
    Dl_info info;
    if (dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}

} // namespace platform
