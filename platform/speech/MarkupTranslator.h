#pragma once

#include "TextChunk.h"

#include <QStringView>

namespace platform {

// Turns the caller's mark-up into SSML the engine understands, keeping the map back to the
// caller's offsets.
class MarkupTranslator
{
public:
    // piece starts at offset in the caller's text; last says no more text follows.
    void translate(QStringView piece, qsizetype offset, bool last, TextChunk &chunk);
};

} // namespace platform
