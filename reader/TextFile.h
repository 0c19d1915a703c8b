#pragma once

#include <QString>
#include <ReadOnlyFile.h>
#include <optional>
#include <stop_token>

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

// Reads what "来自文件" opens: a document's text (PDF, EPUB, HTML, DOCX, ODT) or a text file.
// stop ends a long extraction early, with nothing returned.
std::optional<QString> readTextOrDocument(const QString &path, QString &error, std::stop_token stop = {});

// What the user is told first when readTextOrDocument fails: "无法打开文档" or "无法打开文本文件",
// without the closing punctuation each caller puts after it.
QString openFailureHeadline(const QString &path);

} // namespace reader
