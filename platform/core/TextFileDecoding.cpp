/*
 * Decodes a file's bytes by trying the surest evidence first: a byte-order mark, then strict
 * UTF-8, then the ANSI code page. The first that fits decides.
 */
#include "TextFileDecoding.h"

#include "CodePage.h"

#include <QStringDecoder>

namespace platform {

std::optional<QString> decodeTextFile(QByteArrayView bytes)
{
    struct Mark
    {
        QByteArrayView bytes;
        QStringConverter::Encoding encoding;
    };
    static constexpr Mark marks[] = {
        { "\xEF\xBB\xBF", QStringConverter::Utf8 },
        { "\xFF\xFE", QStringConverter::Utf16LE },
        { "\xFE\xFF", QStringConverter::Utf16BE },
    };
    for (const Mark &mark : marks) {
        if (bytes.startsWith(mark.bytes)) {
            QStringDecoder decoder(mark.encoding, QStringDecoder::Flag::Stateless);
            return QString(decoder.decode(bytes.sliced(mark.bytes.size())));
        }
    }
    // Stateless makes a sequence cut off at the end an error at once, not a remainder kept for
    // another call, so hasError() sees it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return CodePage(ansiCodePage()).decodeLossy(bytes);
}

} // namespace platform
