#pragma once

#include <QString>

namespace platform::documents {

// Refuses a text of length characters that would pass its limit with more.
void checkTextLength(qint64 length, qint64 more, qint64 limit);

// The text being extracted, refused as soon as it passes its limit so that a huge document
// never builds a huge string. Lines are separated by "\n", parts (pages, chapters) by a blank
// line.
class PlainText
{
public:
    explicit PlainText(qint64 limit)
        : m_limit(limit)
    {
    }

    void append(QStringView text);
    void append(QChar c, qint64 count);
    // The line break is added with the next text, so the last line of the text has none.
    void endLine();
    bool lineIsEmpty() const { return m_lineEnded || m_text.isEmpty() || m_text.back() == u'\n'; }
    // Adds a page or chapter after a blank line; one of only white space adds nothing.
    void appendPart(QStringView part);
    QString take() { return std::move(m_text); }

private:
    // Adds the pending line break, refusing the text when it would pass its limit with more.
    void makeRoom(qint64 more);

    qint64 m_limit;
    QString m_text;
    bool m_lineEnded = false;
};

} // namespace platform::documents
