#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace textbox {

// One change of the text: at position, removed was replaced by inserted.
struct Edit
{
    qsizetype position = 0;
    QString removed;
    QString inserted;
};

// Undo and redo. Characters typed one after another, and deleted one after another, are undone
// together, until the cursor is moved or another kind of change is made.
class EditHistory
{
public:
    enum class Kind { Typing, Deleting, Other };

    void record(Edit edit, Kind kind);
    // Ends the current run of typing or deleting.
    void seal() { m_open = false; }
    void clear();

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_edits.size(); }
    // The edit to revert, or to make again.
    std::optional<Edit> undo();
    std::optional<Edit> redo();

private:
    bool merge(const Edit &edit, Kind kind);

    std::vector<Edit> m_edits;
    std::size_t m_done = 0;
    Kind m_lastKind = Kind::Other;
    bool m_open = false;
};

} // namespace textbox
