#include "MarkupTranslator.h"

namespace platform {

void MarkupTranslator::translate(QStringView piece, qsizetype offset, bool, TextChunk &chunk)
{
    chunk.ssml = true;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const QChar c = piece.at(i);
        if (c.isHighSurrogate() && i + 1 < piece.size() && piece.at(i + 1).isLowSurrogate()) {
            chunk.append(QChar::surrogateToUcs4(c, piece.at(i + 1)), offset + i, 2);
            ++i;
        } else {
            chunk.append(c.isSurrogate() ? char32_t(0xFFFD) : char32_t(c.unicode()), offset + i, 1);
        }
    }
}

} // namespace platform
