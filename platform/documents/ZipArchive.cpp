/*
 * Reads the members of a zip archive through libzip while holding what they unpack to under two
 * limits, a fixed number of bytes and a multiple of the archive's own size. The constructor opens
 * the archive and adds up the sizes it states; read then unpacks one member in chunks, counts what
 * really comes out and hands each chunk to a sink, and readAll gathers those chunks in memory.
 * Both stages use checkUnpacked, and refusals are thrown as DocumentError.
 */
#include "ZipArchive.h"

#include "DocumentError.h"

#include <QFile>
#include <QFileInfo>
#include <documents/DocumentText.h>
#include <limits>
#include <memory>
#include <zip.h>

namespace platform::documents {

namespace {

DocumentError damaged(const QString &detail)
{
    return DocumentError(QStringLiteral("The file is damaged: %1").arg(detail));
}

DocumentError tooLarge(quint64 bytes, const DocumentLimits &limits)
{
    return DocumentError(
        QStringLiteral("The archive unpacks to more than %1 bytes (at least %2); it is refused.")
            .arg(limits.unpackedBytes)
            .arg(bytes));
}

DocumentError tooCompressed(quint64 bytes, qint64 archiveSize, const DocumentLimits &limits)
{
    return DocumentError(QStringLiteral(
        "The archive unpacks to more than %1 times its size (at least %2 bytes from %3); it is refused.")
                             .arg(limits.unpackRatio)
                             .arg(bytes)
                             .arg(archiveSize));
}

struct FileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

} // namespace

void ZipArchive::Discard::operator()(zip *archive) const
{
    zip_discard(archive);
}

ZipArchive::ZipArchive(const QString &path, const DocumentLimits &limits)
    : m_limits(limits)
    , m_archiveSize(QFileInfo(path).size())
{
    int code = 0;
    m_zip.reset(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!m_zip) {
        // There is no archive to ask when opening fails, so the code is turned into words through
        // a temporary zip_error_t.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString detail = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw DocumentError(QStringLiteral("The file is damaged or is not a zip archive: %1").arg(detail));
    }

    // Each member's stated size is checked before anything is unpacked; reading checks again,
    // as the sizes are only what the archive claims.
    m_allowed = m_archiveSize > limits.unpackedBytes / limits.unpackRatio
        ? limits.unpackedBytes
        : m_archiveSize * limits.unpackRatio;
    const zip_int64_t count = zip_get_num_entries(m_zip.get(), 0);
    qint64 stated = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(m_zip.get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            throw damaged(QString::fromUtf8(zip_strerror(m_zip.get())));
        // The size is unsigned and may not fit a qint64, where the cast below would turn it
        // negative. The largest qint64 forces the refusal and the real figure is shown.
        if (stat.size > zip_uint64_t(limits.unpackedBytes))
            checkUnpacked(std::numeric_limits<qint64>::max(), stat.size);
        stated += qint64(stat.size);
        checkUnpacked(stated, stated);
    }
}

void ZipArchive::checkUnpacked(qint64 bytes, quint64 shown) const
{
    // The fixed limit comes first, so an archive past both is reported as too large. With the
    // default limits a 1 MiB archive may unpack to 104857600 bytes, and one above 5368709 bytes
    // gets the full 536870912.
    if (bytes > m_limits.unpackedBytes)
        throw tooLarge(shown, m_limits);
    if (bytes > m_allowed)
        throw tooCompressed(shown, m_archiveSize, m_limits);
}

qint64 ZipArchive::index(const QString &name) const
{
    return zip_name_locate(m_zip.get(), name.toUtf8().constData(), 0);
}

void ZipArchive::read(const QString &name, const std::function<void(QByteArrayView)> &sink)
{
    const qint64 i = index(name);
    zip_stat_t stat;
    if (i < 0 || zip_stat_index(m_zip.get(), zip_uint64_t(i), 0, &stat) != 0)
        throw damaged(QStringLiteral("it has no member \"%1\".").arg(name));
    const std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(m_zip.get(), zip_uint64_t(i), 0));
    if (!file)
        throw damaged(QStringLiteral("\"%1\": %2").arg(name, QString::fromUtf8(zip_strerror(m_zip.get()))));

    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    qint64 memberBytes = 0;
    for (;;) {
        checkStop(m_limits);
        const zip_int64_t got = zip_fread(file.get(), buffer.data(), zip_uint64_t(buffer.size()));
        if (got < 0)
            throw damaged(
                QStringLiteral("\"%1\": %2").arg(name, QString::fromUtf8(zip_file_strerror(file.get()))));
        if (got == 0)
            break;
        // Both counts grow before the chunk is handed on, so sink never sees bytes past a limit.
        // memberBytes starts again with each read, m_unpacked does not: a 10 MiB member read 60
        // times counts as 600 MiB.
        memberBytes += got;
        m_unpacked += got;
        if (zip_uint64_t(memberBytes) > stat.size)
            throw damaged(
                QStringLiteral("\"%1\" unpacks to more than its stated %2 bytes.").arg(name).arg(stat.size));
        checkUnpacked(m_unpacked, m_unpacked);
        sink(QByteArrayView(buffer.constData(), got));
    }
}

QByteArray ZipArchive::readAll(const QString &name, qint64 largest)
{
    QByteArray bytes;
    read(name, [&](QByteArrayView chunk) {
        // Checked before the chunk is added, so bytes never grows past largest; a member of
        // exactly that size is accepted. The exception leaves through read, whose unique_ptr
        // closes the member.
        if (bytes.size() + chunk.size() > largest)
            throw DocumentError(QStringLiteral("The member \"%1\" is too large to show: more than %2 bytes.")
                                    .arg(name)
                                    .arg(largest));
        bytes += chunk;
    });
    return bytes;
}

} // namespace platform::documents
