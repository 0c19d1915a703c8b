#pragma once

#include <QList>
#include <QStringList>

namespace platform::documents {

// Drops the running headers and footers of a paged document: a first or last line (up to two
// of each) that every page after the first has, the same text or the same text with a page
// number that counts with the pages. Documents of fewer than three pages keep every line, and so
// do pages that would be left without text, or told apart only by those lines.
void dropRunningLines(QList<QStringList> &pages);

// A page's lines as text, a word broken by a hyphen at a line's end joined again.
QString joinPageLines(const QStringList &lines);

} // namespace platform::documents
