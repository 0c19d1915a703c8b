#pragma once

#include "WindowMessageTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace controls {

// Registers every message at once.
constexpr std::int32_t ALL_MESSAGES = -1;

// The messages one side (before or after) of a subclassed window is registered for. The count
// is 0 for none, ALL_MESSAGES for every message, else the number of slots in use; 0 in a slot
// marks a slot freed by remove.
class MessageList
{
public:
    // A capacity of 0 lets the list grow without limit.
    explicit MessageList(int capacity = 0)
        : m_capacity(capacity)
    {
    }

    enum class Added { Yes, AlreadyThere, Full };
    // The first free slot, or an existing slot holding msg, ends the scan; else a new slot.
    Added add(std::int32_t msg);
    // ALL_MESSAGES empties the list; false when msg is in no slot.
    bool remove(std::int32_t msg);
    bool contains(std::int32_t msg) const;

    std::int32_t count() const { return m_count; }
    const std::vector<std::int32_t> &slots() const { return m_slots; }

private:
    int m_capacity;
    std::int32_t m_count = 0;
    std::vector<std::int32_t> m_slots;
};

// The procedure both subclassing helpers install on a window: the before side, the handled
// flag, the original procedure, the after side. A release asked for while the original
// procedure runs waits until the outermost call of it has returned.
class WindowTrampoline
{
public:
    // A before call may change the message and its parameters before the original procedure
    // sees them; `handled` and `result` are shared by both sides and the original procedure.
    using Callback = std::function<void(
        bool before, bool &handled, LRESULT &result, HWND &hWnd, UINT &msg, WPARAM &wParam, LPARAM &lParam)>;

    WindowTrampoline(HWND hWnd, Callback callback, int listCapacity = 0);
    WindowTrampoline(const WindowTrampoline &) = delete;
    WindowTrampoline &operator=(const WindowTrampoline &) = delete;

    // Installs the trampoline as the window's procedure; false (last error set) when hWnd
    // names no window.
    static bool install(const std::shared_ptr<WindowTrampoline> &trampoline);

    // Puts the original procedure back now; messages that still reach this trampoline go
    // straight to it.
    void release();
    // Puts it back on the next pass through the trampoline that finds no call of the saved
    // procedure in progress.
    void releaseLater() { m_releasePending = true; }

    LRESULT callOriginal(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) const;

    HWND hWnd() const { return m_hWnd; }
    MessageList before;
    MessageList after;

private:
    LRESULT dispatch(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd;
    Callback m_callback;
    platform::WindowProc m_original;
    int m_inUse = 0;
    bool m_releasePending = false;
    bool m_released = false;
};

} // namespace controls
