/*
 * Keeps the component registry as one flat JSON object in a file, with nothing cached in memory:
 * each lookup and each change reads the file afresh. Changes go through update, which takes a lock
 * file, loads, applies the change and saves only if something differs. Lookups load without that
 * lock. A file that cannot be read or parsed makes changes fail and lookups return an empty
 * string.
 */
#include "ComponentRegistry.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QMutex>
#include <QStandardPaths>
#include <ReadOnlyFile.h>
#include <WriteAll.h>
#include <dlfcn.h>

namespace platform::ComponentRegistry {
namespace {

// A real registry holds a few kilobytes.
constexpr std::int64_t LargestRegistry = 16 * 1024 * 1024;

// Said once per file and reason: every lookup and registration reads the registry again.
void reportDamage(const QString &path, const QString &why)
{
    // Only the latest message is remembered, under a mutex because callers may be on different
    // threads. Damage reported as A, A, B, A is therefore logged three times.
    static QMutex mutex;
    static QString reported;
    const QString line = QStringLiteral("Component registry: %1 is damaged: %2 No component can be created "
                                        "until it is mended or removed.")
                             .arg(path, why);
    QMutexLocker lock(&mutex);
    if (std::exchange(reported, line) != line)
        qWarning("%s", qUtf8Printable(line));
}

// A damaged registry is left alone rather than overwritten, and said in the log.
bool load(QJsonObject &registry)
{
    const QString path = filePath();
    // A missing file counts as an empty registry, not as damage, so the first registration can
    // create it.
    if (!QFileInfo::exists(path))
        return true;
    ReadOnlyFile file(path);
    if (!file.isOpen()) {
        reportDamage(path, file.errorString());
        return false;
    }
    const std::optional<QByteArray> bytes = file.readAll(LargestRegistry);
    if (!bytes) {
        reportDamage(path,
            file.tooLarge() ? QStringLiteral("It is larger than %1 bytes.").arg(LargestRegistry)
                            : file.errorString());
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        reportDamage(path,
            QStringLiteral("It is not JSON: %1 at byte %2.").arg(error.errorString()).arg(error.offset));
        return false;
    }
    // Parsing has succeeded by now, so a document that is not an object can only be an array.
    if (!document.isObject()) {
        reportDamage(path, QStringLiteral("It holds a JSON array, not an object."));
        return false;
    }
    registry = document.object();
    return true;
}

// Only after load() took the file: a rename must not put a file where a device or FIFO was.
bool save(const QJsonObject &registry)
{
    return saveFileContents(filePath(), QJsonDocument(registry).toJson()).isEmpty();
}

// Runs change on the loaded registry; change returns whether it altered anything. The lock must be
// taken before load and held until save is done, or two programs could start from the same
// contents and the later save would drop the other's entries.
template <typename Change> HRESULT update(Change change)
{
    const QString path = filePath();
    // The folder must exist before the lock file can be created in it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QLockFile lock(path + QStringLiteral(".lock"));
    // Waits up to five seconds for another holder, then gives up without touching the registry.
    if (!lock.tryLock(5000))
        return E_FAIL;
    QJsonObject registry;
    if (!load(registry))
        return E_FAIL;
    // Nothing to write is still a success, and the file stays untouched.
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
            // The contains test matters for an empty value: a missing key also reads as an empty
            // string, so comparing values alone would never add it.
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
            // Only the key is compared, so an entry is removed even if its stored value differs
            // from the one passed in.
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

// Joins the parts with backslashes, as in CLSID\id\InprocServer32. Registration and lookup must
// build the same text, since keys are matched exactly.
QString classKey(const CLSID &clsid, const QString &name)
{
    return QStringLiteral("CLSID\\") + guidToString(clsid) + u'\\' + name;
}

} // namespace platform::ComponentRegistry

namespace platform {

QString libraryFileOf(const void *address)
{
    Dl_info info;
    // dladdr returns 0 when no loaded library or program contains the address; the result is then
    // an empty string.
    if (dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}

} // namespace platform
