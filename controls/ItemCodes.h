#pragma once

#include <QString>
#include <array>

namespace controls {

// An entry given as its code, "=" and its text.
struct ParsedItem
{
    // The entry trimmed, without a leading or trailing "=".
    QString item;
    QString code;
    QString text;
    // The entry holds an "=" that is neither its first nor its last character.
    bool hasCode = false;
};

// An entry without a code has its whole text as code and text.
ParsedItem ParseItem(const QString &item);

// The codes of the first 100 entries of a list: slot i holds the code of entry i.
class CodeTable
{
public:
    static constexpr int Slots = 100;

    // Empty for an index outside the slots.
    QString code(int index) const;
    void setCode(int index, const QString &code);
    // The highest slot in use, never above 99.
    int highest() const { return m_highest; }

    // An entry added at the end, as entry `index`.
    void append(int index, const QString &code);
    // An entry inserted at `index`: the codes from there on move up one slot (the last one
    // drops out).
    void insert(int index, const QString &code);
    // An entry removed at `index`: the codes above it move down one slot.
    void shiftDown(int index);
    // The highest slot goes back to 0; the codes stay.
    void clear() { m_highest = 0; }

    // The first slot from `start` to `last` whose code equals `code` ignoring case, or −1.
    int find(const QString &code, int start, int last) const;

private:
    std::array<QString, Slots> m_codes;
    int m_highest = 0;
};

} // namespace controls
