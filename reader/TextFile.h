#pragma once

#include <QString>
#include <ReadOnlyFile.h>
#include <optional>

namespace reader {

// Larger text files are refused: the text box could not show them in reasonable time and memory.
inline constexpr qint64 LargestTextFile = platform::LargestTextFile;

// Reads a whole file, to its end whatever size it reports (a file in /proc says 0), and decodes
// it as the reader opens text files: by its byte-order mark, as UTF-8 when it is valid UTF-8
// throughout, else in the system's ANSI code page, where a byte the code page cannot read shows as
// U+FFFD (platform::decodeTextFile). On failure returns nothing and sets error to a description for
// the event log.
std::optional<QString> readAnsiTextFile(
    const QString &path, QString &error, qint64 sizeLimit = LargestTextFile);

} // namespace reader
