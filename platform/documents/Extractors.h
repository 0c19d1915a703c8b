#pragma once

#include <QString>

namespace platform {
struct DocumentLimits;
}

// One function per document type. Each returns the document's text or throws DocumentError.
namespace platform::documents {

// A PDF document through Poppler, in reading order: its lines as Poppler finds them, pages
// separated by a blank line, words broken at a line's end joined, running headers and page
// numbers dropped (PageLines.h). Encrypted documents and documents without text are refused.
QString pdfText(const QString &path, const DocumentLimits &limits);

// An EPUB book: its HTML pages in the order of the package's spine, one blank line between them.
QString epubText(const QString &path, const DocumentLimits &limits);

// The body of a Word (DOCX) document: one line per paragraph or heading, in document order,
// tables cell by cell; empty paragraphs, deleted text, headers, footers and notes left out.
QString docxText(const QString &path, const DocumentLimits &limits);

// The body of an OpenDocument text (ODT), with the same lines.
QString odtText(const QString &path, const DocumentLimits &limits);

} // namespace platform::documents
