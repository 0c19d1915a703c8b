/*
 * Hooks windows and forwards their messages to one control. SubclassWindow must come first;
 * AddWindowMsg and DelWindowMsg then change that window's message lists. Records are emptied
 * rather than erased, so an index stays valid while its window is hooked, and freed records are
 * used again. The control is held by reference and must outlive the hooks, which the destructor
 * releases.
 */
#include "ButtonSubclasser.h"

namespace controls {

ButtonSubclasser::ButtonSubclasser(WindowSubclassOwner &control)
    : m_control(control)
{
}

ButtonSubclasser::~ButtonSubclasser()
{
    UnsubclassAllWindows();
}

int ButtonSubclasser::SubclassWindow(HWND hWnd)
{
    int index = FindSubclassIndex(hWnd, true);
    if (index == -1) {
        m_entries.emplace_back();
        index = static_cast<int>(m_entries.size()) - 1;
    }
    auto trampoline = std::make_shared<WindowTrampoline>(hWnd,
        [owner = &m_control](bool before, bool &handled, LRESULT &result, HWND &h, UINT &msg, WPARAM &wParam,
            LPARAM &lParam) { owner->Subclass_WndProc(before, handled, result, h, msg, wParam, lParam); });
    // The record is filled only after this succeeds. On failure a newly added record stays free
    // for the next call.
    if (!WindowTrampoline::install(trampoline))
        throw SubclassError("Invalid window handle");
    m_entries[index] = { hWnd, std::move(trampoline) };
    return index;
}

WindowTrampoline &ButtonSubclasser::trampolineOf(HWND hWnd)
{
    const int index = FindSubclassIndex(hWnd, false);
    if (index < 0)
        throw SubclassError("Window handle isn't subclassed");
    // The reference is to the shared trampoline itself, so it survives growth of the record list.
    return *m_entries[index].trampoline;
}

void ButtonSubclasser::AddWindowMsg(HWND hWnd, std::int32_t msg, int when)
{
    WindowTrampoline &trampoline = trampolineOf(hWnd);
    if (when & WINDOW_MSG_BEFORE)
        trampoline.before.add(msg);
    if (when & WINDOW_MSG_AFTER)
        trampoline.after.add(msg);
}

void ButtonSubclasser::DelWindowMsg(HWND hWnd, std::int32_t msg, int when)
{
    WindowTrampoline &trampoline = trampolineOf(hWnd);
    if (when & WINDOW_MSG_BEFORE)
        trampoline.before.remove(msg);
    if (when & WINDOW_MSG_AFTER)
        trampoline.after.remove(msg);
}

void ButtonSubclasser::UnsubclassWindow(HWND hWnd)
{
    const int index = FindSubclassIndex(hWnd, false);
    if (index < 0)
        return;
    // Release comes first because clearing the record drops the pointer needed for it.
    m_entries[index].trampoline->release();
    m_entries[index] = SubclassEntry();
}

void ButtonSubclasser::UnsubclassAllWindows()
{
    for (int i = static_cast<int>(m_entries.size()) - 1; i >= 0; --i)
        if (m_entries[i].hWnd != 0)
            UnsubclassWindow(m_entries[i].hWnd);
}

int ButtonSubclasser::FindSubclassIndex(HWND hWnd, bool forNew) const
{
    // Free records have handle 0, so one comparison serves both searches.
    const HWND wanted = forNew ? 0 : hWnd;
    for (int i = static_cast<int>(m_entries.size()) - 1; i >= 0; --i)
        if (m_entries[i].hWnd == wanted)
            return i;
    return -1;
}

} // namespace controls
