#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace platform {

// A signed file is its content, then a detached CMS signature (DER) over that content, then
// this fixed trailer: the signature's length as 8 bytes little-endian and the magic text
// "SPKDSIG1".
struct SignatureTrailer
{
    static constexpr qsizetype Size = 16;
    // A signature longer than this is taken for a damaged trailer.
    static constexpr qint64 MaxSignatureLength = 1 << 20;

    qint64 signatureLength = 0;

    QByteArray bytes() const;
};

// Where the parts of a signed file lie.
struct SignedLayout
{
    qint64 contentLength = 0;
    qint64 signatureLength = 0;
};

enum class TrailerStatus { Present, Absent, Damaged };

// Reads the trailer from the last bytes of a file of fileSize bytes: Absent without the magic
// text, Damaged when the length it gives cannot be right.
TrailerStatus readTrailer(QByteArrayView lastBytes, qint64 fileSize, SignedLayout *layout);

} // namespace platform
