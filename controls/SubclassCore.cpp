/*
 * Routes a window's messages through callbacks placed before and after its original procedure.
 * install swaps in a procedure that calls dispatch, which asks the two message lists whether to
 * run the callback on each side. The release flags and the count of running original calls decide
 * when the saved procedure goes back.
 */
#include "SubclassCore.h"

#include <WindowMessages.h>
#include <algorithm>

namespace controls {

MessageList::Added MessageList::add(std::int32_t msg)
{
    if (msg == ALL_MESSAGES) {
        // In this state the loop in remove has nothing to scan, so a single message cannot be
        // taken out; remove(ALL_MESSAGES) ends it.
        m_count = ALL_MESSAGES;
        return Added::Yes;
    }
    // Every message is registered already; a slot written now would stand for nothing.
    if (m_count == ALL_MESSAGES)
        return Added::AlreadyThere;
    for (std::int32_t i = 0; i < m_count; ++i) {
        if (m_slots[i] == msg)
            return Added::AlreadyThere;
        if (m_slots[i] == 0) {
            m_slots[i] = msg;
            return Added::Yes;
        }
    }
    // Checked after the scan, so a freed slot is reused even at the limit: with capacity 2 and
    // slots 5 and 0, adding 7 fills the second slot.
    if (m_capacity > 0 && m_count >= m_capacity)
        return Added::Full;
    // Clearing the list resets the count and leaves old values in the vector; this resize also
    // cuts those off.
    m_slots.resize(m_count + 1);
    m_slots[m_count] = msg;
    ++m_count;
    return Added::Yes;
}

bool MessageList::remove(std::int32_t msg)
{
    if (msg == ALL_MESSAGES) {
        m_count = 0;
        return true;
    }
    for (std::int32_t i = 0; i < m_count; ++i) {
        if (m_slots[i] == msg) {
            m_slots[i] = 0;
            return true;
        }
    }
    return false;
}

bool MessageList::contains(std::int32_t msg) const
{
    if (m_count == ALL_MESSAGES)
        return true;
    const auto end = m_slots.begin() + std::max(m_count, 0);
    return std::find(m_slots.begin(), end, msg) != end;
}

WindowTrampoline::WindowTrampoline(HWND hWnd, Callback callback, int listCapacity)
    : before(listCapacity)
    , after(listCapacity)
    , m_hWnd(hWnd)
    , m_callback(std::move(callback))
{
}

bool WindowTrampoline::install(const std::shared_ptr<WindowTrampoline> &trampoline)
{
    // The procedure keeps the trampoline alive: a running call holds its own copy of it.
    platform::WindowProc previous = platform::setWindowProc(
        trampoline->m_hWnd, [trampoline](HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
            return trampoline->dispatch(hWnd, msg, wParam, lParam);
        });
    if (!previous)
        return false;
    trampoline->m_original = std::move(previous);
    return true;
}

void WindowTrampoline::release()
{
    if (m_released)
        return;
    // Set before the procedure is put back, so a repeated call returns at once and dispatch passes
    // messages straight through.
    m_released = true;
    platform::setWindowProc(m_hWnd, m_original);
}

LRESULT WindowTrampoline::callOriginal(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) const
{
    // A copy: the original procedure may release this trampoline while it runs.
    const platform::WindowProc original = m_original;
    return platform::callWindowProc(original, hWnd, msg, wParam, lParam);
}

LRESULT WindowTrampoline::dispatch(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_released)
        return platform::callWindowProc(m_original, hWnd, msg, wParam, lParam);
    bool handled = false;
    LRESULT result = 0;
    if (before.contains(msg) && m_callback)
        m_callback(true, handled, result, hWnd, msg, wParam, lParam);
    // A handled message skips the original procedure, the after side and the check for a pending
    // release.
    if (handled)
        return result;
    // The original procedure can cause further messages, which re-enter dispatch. With two calls
    // nested, the inner return leaves the count at 1 and a pending release waits for the outer
    // one.
    ++m_inUse;
    result = platform::callWindowProc(m_original, hWnd, msg, wParam, lParam);
    --m_inUse;
    if (m_inUse == 0 && m_releasePending) {
        // No callback on this pass.
        release();
        return result;
    }
    if (after.contains(msg) && m_callback)
        m_callback(false, handled, result, hWnd, msg, wParam, lParam);
    return result;
}

} // namespace controls
