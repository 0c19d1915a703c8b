#include "ButtonSubclasser.h"

#include <WindowMessages.h>
#include <algorithm>

namespace controls {

// The per-window procedure: what it knows of the owner's lists is what was last written
// into it.
struct WindowTrampoline
{
    WindowSubclassOwner *owner = nullptr;
    platform::WindowProc original;
    std::int32_t beforeCount = 0;
    std::int32_t afterCount = 0;
    std::vector<std::int32_t> before;
    std::vector<std::int32_t> after;
};

namespace {

bool inList(std::int32_t count, const std::vector<std::int32_t> &list, std::int32_t msg)
{
    if (count == -1)
        return true;
    const auto end = list.begin() + std::min<std::ptrdiff_t>(std::max(count, 0), std::ssize(list));
    return std::find(list.begin(), end, msg) != end;
}

LRESULT dispatch(
    const std::shared_ptr<WindowTrampoline> &code, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    bool handled = false;
    LRESULT result = 0;
    if (code->owner && inList(code->beforeCount, code->before, msg))
        code->owner->Subclass_WndProc(true, handled, result, hWnd, msg, wParam, lParam);
    if (handled)
        return result;
    result = platform::callWindowProc(code->original, hWnd, msg, wParam, lParam);
    if (code->owner && inList(code->afterCount, code->after, msg))
        code->owner->Subclass_WndProc(false, handled, result, hWnd, msg, wParam, lParam);
    return result;
}

void addToList(std::int32_t &count, std::vector<std::int32_t> &list, std::int32_t msg)
{
    if (msg == -1) {
        count = -1;
        return;
    }
    // Every message is registered already.
    if (count == -1)
        return;
    for (std::int32_t i = 0; i < count; ++i) {
        if (list[i] == msg)
            return;
        if (list[i] == 0) {
            list[i] = msg;
            return;
        }
    }
    list.resize(count + 1);
    list[count] = msg;
    ++count;
}

void deleteFromList(std::int32_t &count, std::vector<std::int32_t> &list, std::int32_t msg)
{
    if (msg == -1) {
        count = 0;
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (list[i] == msg) {
            list[i] = 0;
            return;
        }
    }
}

} // namespace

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
    int index = 0;
    if (m_prepared) {
        index = FindSubclassIndex(hWnd, true);
        if (index == -1) {
            m_entries.emplace_back();
            index = static_cast<int>(m_entries.size()) - 1;
        }
    } else {
        m_prepared = true;
        m_entries.assign(1, SubclassEntry());
    }
    SubclassEntry &entry = m_entries[index];
    auto code = std::make_shared<WindowTrampoline>();
    code->owner = &m_control;
    platform::WindowProc previous
        = platform::setWindowProc(hWnd, [code](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
              return dispatch(code, h, msg, wParam, lParam);
          });
    if (!previous)
        throw SubclassError("Invalid window handle");
    code->original = previous;
    entry.hWnd = hWnd;
    entry.trampoline = std::move(code);
    entry.original = std::move(previous);
    return index;
}

SubclassEntry &ButtonSubclasser::entryOf(HWND hWnd)
{
    const int index = FindSubclassIndex(hWnd, false);
    if (index < 0)
        throw SubclassError("Window handle isn't subclassed");
    return m_entries[index];
}

void ButtonSubclasser::writeLists(SubclassEntry &entry)
{
    WindowTrampoline &code = *entry.trampoline;
    code.beforeCount = entry.beforeCount;
    code.afterCount = entry.afterCount;
    code.before = entry.before;
    code.after = entry.after;
}

void ButtonSubclasser::AddWindowMsg(HWND hWnd, std::int32_t msg, int when)
{
    SubclassEntry &entry = entryOf(hWnd);
    if (when & WINDOW_MSG_BEFORE)
        addToList(entry.beforeCount, entry.before, msg);
    if (when & WINDOW_MSG_AFTER)
        addToList(entry.afterCount, entry.after, msg);
    writeLists(entry);
}

void ButtonSubclasser::DelWindowMsg(HWND hWnd, std::int32_t msg, int when)
{
    SubclassEntry &entry = entryOf(hWnd);
    if (when & WINDOW_MSG_BEFORE)
        deleteFromList(entry.beforeCount, entry.before, msg);
    if (when & WINDOW_MSG_AFTER)
        deleteFromList(entry.afterCount, entry.after, msg);
    writeLists(entry);
}

void ButtonSubclasser::UnsubclassWindow(HWND hWnd)
{
    const int index = FindSubclassIndex(hWnd, false);
    if (index < 0)
        return;
    SubclassEntry &entry = m_entries[index];
    platform::setWindowProc(hWnd, entry.original);
    entry.trampoline->beforeCount = 0;
    entry.trampoline->afterCount = 0;
    entry = SubclassEntry();
}

void ButtonSubclasser::UnsubclassAllWindows()
{
    for (int i = static_cast<int>(m_entries.size()) - 1; i >= 0; --i)
        if (m_entries[i].hWnd != 0)
            UnsubclassWindow(m_entries[i].hWnd);
}

int ButtonSubclasser::FindSubclassIndex(HWND hWnd, bool forNew) const
{
    const HWND wanted = forNew ? 0 : hWnd;
    for (int i = static_cast<int>(m_entries.size()) - 1; i >= 0; --i)
        if (m_entries[i].hWnd == wanted)
            return i;
    return -1;
}

} // namespace controls
