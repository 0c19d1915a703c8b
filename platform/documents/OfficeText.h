#pragma once

#include <QString>

namespace platform {
struct DocumentLimits;
}

namespace platform::documents {

// The body text of a Word (DOCX) document: one line per paragraph or heading, in document order,
// tables cell by cell; empty paragraphs, deleted text, headers, footers and notes left out.
QString docxText(const QString &path, const DocumentLimits &limits);

// The body text of an OpenDocument text (ODT), with the same lines.
QString odtText(const QString &path, const DocumentLimits &limits);

} // namespace platform::documents
