#pragma once

#include <QString>
#include <optional>

namespace platform {

// What a document may cost before it is refused. Every document is outside input.
struct DocumentLimits
{
    qint64 textCharacters = 64 * 1024 * 1024; // the extracted text, as for a text file
    qint64 markupBytes = 64 * 1024 * 1024; // an HTML file, or one HTML page of a book
    qint64 unpackedBytes = 512 * 1024 * 1024; // everything an archive unpacks to
    qint64 unpackRatio = 100; // unpacked bytes per byte of the archive file
};

// Whether the reader opens the file as a document rather than as plain text: its name ends in
// .pdf, .epub, .html, .htm, .docx or .odt (in any case).
bool isDocumentFile(const QString &path);

// The plain text of a PDF, EPUB, HTML, DOCX or ODT file, chosen by the name's ending: one line
// per paragraph, heading or text line; the pages of a PDF and the chapters of a book are
// separated by a blank line. Nothing is fetched from the network or other files. On failure
// returns nothing and sets error to one sentence for the event log.
std::optional<QString> extractDocumentText(
    const QString &path, QString &error, const DocumentLimits &limits = {});

} // namespace platform
