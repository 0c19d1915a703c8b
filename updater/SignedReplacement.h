#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;

namespace updater {

// Replaces an installed program by a download, only when the download carries the maker's
// code signature and its signed content holds a version newer than the installed one's.
// Otherwise the download is deleted and the installed program stays as it was.
class SignedReplacement
{
public:
    SignedReplacement(const QString &destination, const QByteArray &makerCertificate);
    ~SignedReplacement();

    // Opens the temporary file the download goes to.
    bool begin(QString *error);
    QIODevice *content() const;
    // Checks the download and puts it in place.
    bool finish(QString *error);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace updater
