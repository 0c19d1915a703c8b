#include "UpdateSettings.h"

#include <ProgramFolder.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <cmath>
#include <optional>

namespace updater {
namespace {

const QString FileName = QStringLiteral("Update.ini");

// A number within [least, most], or the default when the key is absent; nothing for a bad value.
std::optional<double> number(const QSettings &ini, const char *key, double absent, double least, double most)
{
    const QVariant value = ini.value(QLatin1String(key));
    if (!value.isValid())
        return absent;
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    if (!ok || number < least || number > most)
        return std::nullopt;
    return number;
}

// Server in the [Update] group; empty when it is no http or https address.
QString validServer(const QSettings &ini)
{
    const QString server = ini.value(QStringLiteral("Server")).toString().trimmed();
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
    if (!QFileInfo(file).isReadable()) {
        settings.error = QStringLiteral("no settings file ") + file;
        return settings;
    }
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Update"));
    settings.server = validServer(ini);
    if (settings.server.isEmpty())
        settings.error = QStringLiteral("Server in %1 is no http or https address").arg(file);

    const QString certificate = ini.value(QStringLiteral("Certificate")).toString();
    QFile pem(QFileInfo(file).dir().filePath(certificate));
    if (certificate.isEmpty() || !pem.open(QIODevice::ReadOnly))
        settings.error = QStringLiteral("cannot read the maker's certificate (Certificate in %1)").arg(file);
    else
        settings.makerCertificate = pem.readAll();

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
    if (!QFileInfo(file).isReadable())
        return {};
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Update"));
    return validServer(ini);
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
