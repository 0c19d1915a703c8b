#pragma once

#include <QByteArray>
#include <QString>
#include <documents/DocumentText.h>
#include <functional>
#include <memory>

struct zip;

namespace platform::documents {

// A zip archive read as outside input. Opening refuses an archive whose members say they unpack
// to more than the limits allow; reading counts what each member really unpacks to and stops at
// the first byte past its own stated size, or past the limits counting every byte unpacked by
// every read (a book may read one page many times).
class ZipArchive
{
public:
    ZipArchive(const QString &path, const DocumentLimits &limits);

    // Hands the member's bytes to sink as they are unpacked.
    void read(const QString &name, const std::function<void(QByteArrayView)> &sink);
    // The whole member, refused when it is larger than largest bytes.
    QByteArray readAll(const QString &name, qint64 largest);
    const DocumentLimits &limits() const { return m_limits; }

private:
    qint64 index(const QString &name) const;
    // Refuses the archive when bytes pass a limit; shown is the figure the reason gives.
    void checkUnpacked(qint64 bytes, quint64 shown) const;

    struct Discard
    {
        void operator()(zip *archive) const;
    };

    std::unique_ptr<zip, Discard> m_zip;
    DocumentLimits m_limits;
    qint64 m_archiveSize = 0;
    qint64 m_allowed = 0; // the smaller of the two limits, in unpacked bytes
    qint64 m_unpacked = 0;
};

} // namespace platform::documents
