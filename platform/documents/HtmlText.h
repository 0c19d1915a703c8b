#pragma once

#include <QByteArray>
#include <QString>

namespace platform {
struct DocumentLimits;
}

namespace platform::documents {

// The text of an HTML page through Qt's document model: one line per paragraph, heading, list
// item or table cell; scripts, styles and the head left out; entities decoded. The encoding is
// the one the page declares, else UTF-8 when the bytes are valid UTF-8, else the ANSI code page.
// Nothing the page links to (style sheets, images) is loaded. A page that nests its elements
// deeper, or has more of them, than the limits allow is refused before Qt parses it: the model
// walks the open elements at every element, and cannot be stopped once it has begun.
QString htmlText(const QByteArray &bytes, const DocumentLimits &limits);

} // namespace platform::documents
