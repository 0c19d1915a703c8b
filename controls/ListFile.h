#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace controls {

// The unread rest of a list file, taken line by line.
class ListFileBuffer
{
public:
    explicit ListFileBuffer(QString text)
        : m_buffer(std::move(text))
    {
    }

    // The next line, and in pos where it ended; pos 0 on entry starts the reading, pos 0 on
    // return means the end. Lines end in CR LF, CR or LF. A comment line (first
    // character ";") reads as ";", a line longer than 80 characters as its first 80.
    QString NextLine(int &pos);

private:
    QString m_buffer;
};

// What a list file gives: its entries in order and whether entry codes are on.
struct ListFileEntries
{
    bool tagCode = false;
    QStringList entries;
};

// The entries from the first line of at least two characters on; later lines that are ";"
// or only spaces are skipped. None when the file holds no such line.
std::optional<ListFileEntries> ParseListFile(const QString &text);

// The file's text: each entry on its own line ending with CR LF.
QString ListFileText(const QStringList &entries);

} // namespace controls
