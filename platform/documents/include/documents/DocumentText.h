#pragma once

#include <QString>
#include <optional>
#include <stop_token>

namespace platform {

// What a document may cost before it is refused. Every document is outside input: bytes are
// not enough, as Qt's HTML model costs the square of the nesting and a PDF page its glyphs.
struct DocumentLimits
{
    qint64 textCharacters = 64 * 1024 * 1024; // the extracted text, as for a text file
    qint64 markupBytes = 64 * 1024 * 1024; // an HTML file, or one HTML page of a book
    qint64 unpackedBytes = 512 * 1024 * 1024; // everything an archive unpacks to
    qint64 unpackRatio = 100; // unpacked bytes per byte of the archive file
    int markupDepth = 256; // elements of an HTML page open inside each other
    qint64 markupElements = 200 * 1000; // elements of one HTML page
    int pageMilliseconds = 3000; // the time the text of one PDF page may take
    // Asked when the reader no longer wants the text (a new file, the window closed, Cancel):
    // the extraction ends at its next check and gives the reason Cancelled.
    std::stop_token stop;
};

// The reason an extraction asked to stop ends with.
inline constexpr char16_t DocumentCancelled[] = u"The document was closed before its text was read.";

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
