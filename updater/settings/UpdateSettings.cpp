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

// The [Update] group of the file: empty when there is no file, nothing when it is no regular
// file that can be read.
std::optional<Group> readUpdateGroup(const QString &file)
{
    if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink())
        return Group();
    const std::optional<QByteArray> bytes = readSmallFile(file);
    if (!bytes)
        return std::nullopt;
    return updateGroup(*bytes);
}

// A limit: a finite number within [least, most], or the default when the key is absent; nothing
// with the reason for a bad value.
std::optional<double> number(
    const Group &ini, const char *key, double absent, double least, double most, QString *error)
{
    const auto value = ini.constFind(QLatin1String(key));
    if (value == ini.cend())
        return absent;
    bool ok = false;
    const double number = value->toDouble(&ok);
    // "nan" and "inf" read as numbers, and nan passes every comparison.
    if (!ok || !std::isfinite(number) || number < least || number > most) {
        *error = QStringLiteral("%1=%2 不是 %3 到 %4 之间的数")
                     .arg(QLatin1String(key), *value, QString::number(least, 'g', 12),
                         QString::number(most, 'g', 12));
        return std::nullopt;
    }
    return number;
}

// A base address, when it is an http or https one; else empty.
QString webAddress(const QString &text)
{
    const QString server = text.trimmed();
    const QUrl url(server);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    return url.isValid() && web && !url.host().isEmpty() ? server : QString();
}

// The server when no file names one: the maker's, unless SPEAKDESK_UPDATE_SERVER names another
// (for a test's own server, or an administrator's mirror).
QString defaultServer()
{
    const QString named = qEnvironmentVariable("SPEAKDESK_UPDATE_SERVER");
    return named.isEmpty() ? QString::fromLatin1(MakerAddress) : named;
}

// Server in the [Update] group, else the default; empty when it is no http or https address.
QString validServer(const Group &ini)
{
    return webAddress(ini.value(QStringLiteral("Server"), defaultServer()));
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
    const QString own = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                            .filePath(QStringLiteral("speakdesk/") + FileName);
    const QString installed = QDir(platform::programFolder()).filePath(FileName);
    return !QFileInfo::exists(own) && QFileInfo::exists(installed) ? installed : own;
}

UpdateSettings readUpdateSettings(const QString &file)
{
    UpdateSettings settings;
    settings.file = file;
    const std::optional<Group> read = readUpdateGroup(file);
    if (!read) {
        settings.error = QStringLiteral("无法读取设置文件“%1”（它不是普通文件，或大于 1 MiB）").arg(file);
        settings.certificateError = settings.error;
        return settings;
    }
    const Group &ini = *read;
    settings.server = validServer(ini);
    if (settings.server.isEmpty())
        settings.error = QStringLiteral("Server 不是 http 或 https 地址（设置文件“%1”）").arg(file);

    const QString certificate = ini.value(QStringLiteral("Certificate"));
    const QString certificatePath = QFileInfo(file).dir().filePath(certificate);
    const std::optional<QByteArray> pem
        = certificate.isEmpty() ? std::nullopt : readSmallFile(certificatePath);
    if (certificate.isEmpty())
        settings.certificateError = QStringLiteral(
            "没有设置发行者的证书，无法确认下载的程序来自发行者，所以不下载（设置文件“%1”中的 Certificate）")
                                        .arg(file);
    else if (!pem)
        settings.certificateError
            = QStringLiteral("无法读取发行者的证书“%1”（它不存在、不是普通文件，或大于 1 MiB），所以不下载")
                  .arg(certificatePath);
    else
        settings.makerCertificate = *pem;

    platform::NetworkSettings &network = settings.network;
    constexpr double Day = 24 * 3600;
    QString invalid;
    const auto deadline
        = number(ini, "DeadlineSeconds", network.deadline.count() / 1000.0, 0.001, Day, &invalid);
    const auto stall
        = number(ini, "StallSeconds", network.stallTimeout.count() / 1000.0, 0.001, Day, &invalid);
    const auto maxBytes = number(ini, "MaxBytes", network.maxBytes, 1, 1e12, &invalid);
    const auto redirects = number(ini, "MaxRedirects", network.maxRedirects, 0, 20, &invalid);
    if (!deadline || !stall || !maxBytes || !redirects) {
        // What is wrong first: a status line too short for the path still shows it.
        settings.error = QStringLiteral("%1（设置文件“%2”）").arg(invalid, file);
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
