#pragma once

#include <QString>
#include <optional>

namespace reader {

// Larger text files are refused: the text box could not show them in reasonable time and memory.
inline constexpr qint64 LargestTextFile = 64 * 1024 * 1024;

// Reads a whole file in one piece and decodes it with the system's ANSI code page, as the reader
// opens text files: no byte-order mark is recognised, and a byte the code page cannot read shows
// as U+FFFD. On failure returns nothing and sets error to a description for the event log.
std::optional<QString> readAnsiTextFile(
    const QString &path, QString &error, qint64 sizeLimit = LargestTextFile);

} // namespace reader
