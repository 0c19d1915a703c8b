#pragma once

#include <NetworkSettings.h>
#include <QByteArray>
#include <QString>

namespace updater {

// The maker's web server: the update server when no setting names another, and the address the
// reader's caption shows.
inline constexpr char MakerAddress[] = "http://www.vocalio.cn/";

// The updater's settings, from an INI file (all keys optional):
//     [Update]
//     Server=http://updates.example.com/speakdesk/   (base address; HTTP or HTTPS; default
//                                 MakerAddress, or SPEAKDESK_UPDATE_SERVER when that is set)
//     Certificate=maker.pem      (the maker's code-signing certificate, PEM; a relative path
//                                 is taken from the settings file's folder; without it nothing
//                                 is downloaded)
//     DeadlineSeconds=600        (a whole transfer; seconds may have decimals)
//     StallSeconds=30            (the longest wait for more data)
//     MaxBytes=268435456         (the largest download)
//     MaxRedirects=5             (0 to 20)
// No file at all means every default.
struct UpdateSettings
{
    QString file;
    QString server;
    QByteArray makerCertificate;
    platform::NetworkSettings network;
    // Why the settings cannot be used, for the user; empty when they can.
    QString error;
    // Why there is no certificate to check downloads with; empty when there is one.
    QString certificateError;
};

// The settings file named by SPEAKDESK_UPDATE_SETTINGS, else the user's own "Update.ini" in the
// configuration folder (~/.config/speakdesk) when it exists, else "Update.ini" in the program
// folder when it exists (the template installed there), else the user's one, missing.
QString updateSettingsFile();
UpdateSettings readUpdateSettings(const QString &file);

// The maker's web server alone: the file's Server, or the default server when the file has no
// Server (or is missing); empty when its Server is no http or https address.
QString readServer(const QString &file);

// The address of a path below a server's base address.
QString addressBelow(const QString &server, const QString &path);
QString serverAddress(const UpdateSettings &settings, const QString &path);

} // namespace updater
