/*
 * Packs and unpacks the 16 bytes that end a signed file; the layout is filled in only when the
 * result is Present.
 */
#include "SignatureTrailer.h"

#include <QtEndian>

namespace platform {
namespace {

constexpr QByteArrayView Magic("SPKDSIG1");

} // namespace

QByteArray SignatureTrailer::bytes() const
{
    QByteArray trailer(8, '\0');
    qToLittleEndian<quint64>(static_cast<quint64>(signatureLength), trailer.data());
    return trailer + Magic.toByteArray();
}

TrailerStatus readTrailer(QByteArrayView lastBytes, qint64 fileSize, SignedLayout *layout)
{
    // The size test comes first because sliced(8) needs at least 8 bytes.
    if (lastBytes.size() != SignatureTrailer::Size || fileSize < SignatureTrailer::Size
        || lastBytes.sliced(8) != Magic)
        return TrailerStatus::Absent;
    const quint64 length = qFromLittleEndian<quint64>(lastBytes.data());
    // For a 100-byte file the length may be at most 84, which leaves empty content.
    if (length == 0 || length > SignatureTrailer::MaxSignatureLength
        || length > static_cast<quint64>(fileSize - SignatureTrailer::Size))
        return TrailerStatus::Damaged;
    layout->signatureLength = static_cast<qint64>(length);
    layout->contentLength = fileSize - SignatureTrailer::Size - layout->signatureLength;
    return TrailerStatus::Present;
}

} // namespace platform
