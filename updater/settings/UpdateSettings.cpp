#include "UpdateSettings.h"

#include <ProgramFolder.h>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QUrl>
#include <ReadOnlyFile.h>
#include <cmath>
#include <optional>

namespace updater {
namespace {

const QString FileName = QStringLiteral("Update.ini");
// A settings file, or the maker's certificate, is a few hundred bytes.
constexpr qint64 LargestFile = 1024 * 1024;

// The keys of the [Update] group.
using Group = QHash<QString, QString>;

// The whole of a small regular file; opening never waits on a FIFO, and a device or a file
// past LargestFile gives nothing.
std::optional<QByteArray> readSmallFile(const QString &path)
{
    platform::ReadOnlyFile file(path);
    return file.isOpen() ? file.readAll(LargestFile) : std::nullopt;
}

// A value without the comment after an unquoted ";", and without its quotes.
QString iniValue(QStringView text)
{
    bool quoted = false;
    qsizetype end = 0;
    for (; end < text.size() && (quoted || text[end] != u';'); ++end) {
        if (text[end] == u'"')
            quoted = !quoted;
    }
    QString value = text.left(end).trimmed().toString();
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    return value;
}

// The [Update] group of an INI file: "key=value" lines, a comment after ";" (or a line that
// starts with "#"), a value in double quotes taken without them.
Group updateGroup(const QByteArray &bytes)
{
    Group group;
    bool inGroup = false;
    for (const QByteArray &raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            inGroup = QStringView(line).sliced(1, line.size() - 2).trimmed() == u"Update";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inGroup || equals <= 0)
            continue;
        group.insert(line.left(equals).trimmed(), iniValue(QStringView(line).sliced(equals + 1)));
    }
    return group;
}

// The [Update] group of the file; nothing when it is no regular file that can be read.
std::optional<Group> readUpdateGroup(const QString &file)
{
    const std::optional<QByteArray> bytes = readSmallFile(file);
    if (!bytes)
        return std::nullopt;
    return updateGroup(*bytes);
}

// A number within [least, most], or the default when the key is absent; nothing for a bad value.
std::optional<double> number(const Group &ini, const char *key, double absent, double least, double most)
{
    const auto value = ini.constFind(QLatin1String(key));
    if (value == ini.cend())
        return absent;
    bool ok = false;
    const double number = value->toDouble(&ok);
    if (!ok || number < least || number > most)
        return std::nullopt;
    return number;
}

// Server in the [Update] group; empty when it is no http or https address.
QString validServer(const Group &ini)
{
    const QString server = ini.value(QStringLiteral("Server")).trimmed();
    const QUrl url(server);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    return url.isValid() && web && !url.host().isEmpty() ? server : QString();
}

std::chrono::milliseconds milliseconds(double seconds)
{
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

} // namespace

QString updateSettingsFile()
{
    const QString named = qEnvironmentVariable("SPEAKDESK_UPDATE_SETTINGS");
    if (!named.isEmpty())
        return named;
    const QString beside = QDir(platform::programFolder()).filePath(FileName);
    if (QFileInfo::exists(beside))
        return beside;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("speakdesk/") + FileName);
}

UpdateSettings readUpdateSettings(const QString &file)
{
    UpdateSettings settings;
    settings.file = file;
    const std::optional<Group> read = readUpdateGroup(file);
    if (!read) {
        settings.error = QStringLiteral("no settings file ") + file;
        return settings;
    }
    const Group &ini = *read;
    settings.server = validServer(ini);
    if (settings.server.isEmpty())
        settings.error = QStringLiteral("Server in %1 is no http or https address").arg(file);

    const QString certificate = ini.value(QStringLiteral("Certificate"));
    const std::optional<QByteArray> pem
        = certificate.isEmpty() ? std::nullopt : readSmallFile(QFileInfo(file).dir().filePath(certificate));
    if (!pem)
        settings.error = QStringLiteral("cannot read the maker's certificate (Certificate in %1)").arg(file);
    else
        settings.makerCertificate = *pem;

    platform::NetworkSettings &network = settings.network;
    constexpr double Day = 24 * 3600;
    const auto deadline = number(ini, "DeadlineSeconds", network.deadline.count() / 1000.0, 0.001, Day);
    const auto stall = number(ini, "StallSeconds", network.stallTimeout.count() / 1000.0, 0.001, Day);
    const auto maxBytes = number(ini, "MaxBytes", network.maxBytes, 1, 1e12);
    const auto redirects = number(ini, "MaxRedirects", network.maxRedirects, 0, 20);
    if (!deadline || !stall || !maxBytes || !redirects) {
        settings.error = QStringLiteral("a limit in %1 is out of range").arg(file);
        return settings;
    }
    network.deadline = milliseconds(*deadline);
    network.stallTimeout = milliseconds(*stall);
    network.maxBytes = static_cast<qint64>(*maxBytes);
    network.maxRedirects = static_cast<int>(*redirects);
    return settings;
}

QString readServer(const QString &file)
{
    const std::optional<Group> ini = readUpdateGroup(file);
    return ini ? validServer(*ini) : QString();
}

QString serverAddress(const UpdateSettings &settings, const QString &path)
{
    return addressBelow(settings.server, path);
}

QString addressBelow(const QString &server, const QString &path)
{
    QString base = server;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return QUrl(base).resolved(QUrl(path)).toString();
}

} // namespace updater
