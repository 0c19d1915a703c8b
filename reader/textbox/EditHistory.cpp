/*
 * Edits sit in one list split by m_done: those before it can be undone, those from it on can be
 * made again. The text is not touched here; undo() and redo() only move m_done and hand back a
 * copy of the edit for the caller to apply.
 */
#include "EditHistory.h"

namespace textbox {

void EditHistory::record(Edit edit, Kind kind)
{
    // Drops the undone edits, so the back of the list is the last applied edit, the one merge()
    // may extend.
    m_edits.resize(m_done);
    if (!merge(edit, kind)) {
        m_edits.push_back(std::move(edit));
        m_done = m_edits.size();
    }
    m_lastKind = kind;
    m_open = kind != Kind::Other;
}

bool EditHistory::merge(const Edit &edit, Kind kind)
{
    if (!m_open || kind != m_lastKind || m_edits.empty())
        return false;
    Edit &last = m_edits.back();
    if (kind == Kind::Typing && edit.removed.isEmpty()
        && last.position + last.inserted.size() == edit.position) {
        last.inserted += edit.inserted;
        return true;
    }
    if (kind == Kind::Deleting && edit.inserted.isEmpty() && last.inserted.isEmpty()) {
        // Backspace removes before the last removal, Delete at the same place.
        if (edit.position + edit.removed.size() == last.position) {
            // After "c" went at 2, removing "b" at 1 gives 1 + 1 == 2: the entry becomes "bc" at
            // 1.
            last.removed.prepend(edit.removed);
            last.position = edit.position;
            return true;
        }
        if (edit.position == last.position) {
            last.removed += edit.removed;
            return true;
        }
    }
    return false;
}

void EditHistory::clear()
{
    m_edits.clear();
    m_done = 0;
    m_open = false;
}

std::optional<Edit> EditHistory::undo()
{
    m_open = false;
    if (!canUndo())
        return std::nullopt;
    return m_edits[--m_done];
}

std::optional<Edit> EditHistory::redo()
{
    m_open = false;
    if (!canRedo())
        return std::nullopt;
    return m_edits[m_done++];
}

} // namespace textbox
