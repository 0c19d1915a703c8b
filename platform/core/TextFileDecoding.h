#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace platform {

// The text of a file the user opens, as files come today: a byte-order mark (UTF-8, UTF-16LE,
// UTF-16BE) names the encoding and is not part of the text; a file that is valid UTF-8 from end
// to end is UTF-8 (the norm on Linux); anything else is in the ANSI code page (ansiCodePage()),
// where a byte the code page cannot read becomes U+FFFD. Empty when the ANSI code page itself is
// unavailable.
std::optional<QString> decodeTextFile(QByteArrayView bytes);

} // namespace platform
