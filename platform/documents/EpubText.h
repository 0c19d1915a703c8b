#pragma once

#include <QString>

namespace platform {
struct DocumentLimits;
}

namespace platform::documents {

// The text of an EPUB book: its HTML pages in the order of the package's spine, one blank line
// between them.
QString epubText(const QString &path, const DocumentLimits &limits);

} // namespace platform::documents
