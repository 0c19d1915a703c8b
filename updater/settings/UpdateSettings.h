#pragma once

#include <NetworkSettings.h>
#include <QByteArray>
#include <QString>

namespace updater {

// The updater's settings, from an INI file:
//     [Update]
//     Server=http://updates.example.com/speakdesk/   (base address; HTTP or HTTPS)
//     Certificate=maker.pem      (the maker's code-signing certificate, PEM; a relative path
//                                 is taken from the settings file's folder)
//     DeadlineSeconds=600        (a whole transfer; seconds may have decimals)
//     StallSeconds=30            (the longest wait for more data)
//     MaxBytes=268435456         (the largest download)
//     MaxRedirects=5             (0 to 20)
struct UpdateSettings
{
    QString file;
    QString server;
    QByteArray makerCertificate;
    platform::NetworkSettings network;
    // Why the settings cannot be used; empty when they can.
    QString error;
};

// The settings file named by SPEAKDESK_UPDATE_SETTINGS, else "Update.ini" in the program
// folder, else "Update.ini" in the user's configuration folder (~/.config/speakdesk).
QString updateSettingsFile();
UpdateSettings readUpdateSettings(const QString &file);

// The maker's web server alone (Server): empty when the file has no http or https address there.
QString readServer(const QString &file);

// The address of a path below a server's base address.
QString addressBelow(const QString &server, const QString &path);
QString serverAddress(const UpdateSettings &settings, const QString &path);

} // namespace updater
