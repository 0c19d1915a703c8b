#pragma once

#include <QString>

namespace platform {
struct DocumentLimits;
}

namespace platform::documents {

// The text of a PDF document through Poppler, in reading order: its lines as Poppler finds them,
// pages separated by a blank line, words broken at a line's end joined, running headers and page
// numbers dropped (PageLines.h). Encrypted documents and documents without text are refused.
QString pdfText(const QString &path, const DocumentLimits &limits);

} // namespace platform::documents
