#pragma once

#include <QtGlobal>
#include <optional>
#include <vector>

namespace textbox {

// One change of a text: at position, removed characters gave way to added ones.
struct TextEdit
{
    qsizetype position = 0;
    qsizetype removed = 0;
    qsizetype added = 0;
};

struct TextRange
{
    qsizetype start = 0;
    qsizetype end = 0;
};

// Where a range of the text lies after an edit: text inserted at its start or end stays outside
// it, text inserted inside it widens it. Empty when the edit removed all of it.
std::optional<TextRange> rangeAfter(const TextEdit &edit, TextRange range);

// The edits made to a text since a moment, to find a range of the text as it was then in the
// text as it is now.
class EditTrail
{
public:
    void clear() { m_edits.clear(); }
    void record(const TextEdit &edit) { m_edits.push_back(edit); }
    std::optional<TextRange> map(TextRange range) const;

private:
    std::vector<TextEdit> m_edits;
};

} // namespace textbox
