#pragma once

#include <QString>
#include <vector>

namespace textbox {

// The text of a text box and where its paragraphs start. A line break is the one character
// '\n'; CR LF, a lone CR and the paragraph separator become '\n' when text comes in, as a
// plain text box has always shown them. Building one costs a pass over the text, so a large
// text can be prepared on another thread and handed to the box whole.
class TextContent
{
public:
    struct Span
    {
        qsizetype start = 0;
        qsizetype end = 0;
        qsizetype length() const { return end - start; }
        bool operator==(const Span &) const = default;
    };

    TextContent() = default;
    explicit TextContent(QString text);

    // The text with its line breaks made '\n'.
    static QString normalized(QString text);

    const QString &text() const { return m_text; }
    qsizetype size() const { return m_text.size(); }
    qsizetype paragraphCount() const { return qsizetype(m_breaks.size()) + 1; }

    // The paragraph that holds position (0..size()): from its first character to its line break
    // or the end of the text. The position of a line break belongs to the paragraph it ends.
    Span paragraphAt(qsizetype position) const;

    // Replaces length characters at position with text (normalized); returns the inserted length.
    qsizetype replace(qsizetype position, qsizetype length, const QString &text);

private:
    void indexBreaks(qsizetype from, qsizetype to, std::vector<qsizetype> &into) const;

    QString m_text;
    // Positions of the '\n' characters, ascending.
    std::vector<qsizetype> m_breaks;
};

} // namespace textbox
