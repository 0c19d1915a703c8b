#pragma once

#include "SubclassCore.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace controls {

// The `when` bits of the button helper, the other way round from the frame helper's.
constexpr int WINDOW_MSG_AFTER = 1;
constexpr int WINDOW_MSG_BEFORE = 2;

// A failure of the button helper, raised to the calling routine of the button.
class SubclassError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The control that receives a subclassed window's messages; a before call may change the
// message or its parameters before the original procedure sees them.
class WindowSubclassOwner
{
public:
    virtual ~WindowSubclassOwner() = default;
    virtual void Subclass_WndProc(
        bool before, bool &handled, LRESULT &result, HWND &hWnd, UINT &msg, WPARAM &wParam, LPARAM &lParam)
        = 0;
};

// One window subclassed by the button helper; a free record has handle 0 and no trampoline.
struct SubclassEntry
{
    HWND hWnd = 0;
    std::shared_ptr<WindowTrampoline> trampoline;
};

// The button generation of the subclassing helper: growable lists, immediate release and no
// reports of its own.
class ButtonSubclasser
{
public:
    explicit ButtonSubclasser(WindowSubclassOwner &control);
    ~ButtonSubclasser();
    ButtonSubclasser(const ButtonSubclasser &) = delete;
    ButtonSubclasser &operator=(const ButtonSubclasser &) = delete;

    // Index of the record used. Throws SubclassError when the window cannot be subclassed.
    int SubclassWindow(HWND hWnd);
    // Throw SubclassError for a window that was never subclassed.
    void AddWindowMsg(HWND hWnd, std::int32_t msg, int when = WINDOW_MSG_AFTER);
    void DelWindowMsg(HWND hWnd, std::int32_t msg, int when = WINDOW_MSG_AFTER);
    // Not from inside a message dispatched for the same window.
    void UnsubclassWindow(HWND hWnd);
    void UnsubclassAllWindows();
    // Searches from the highest index down: the first free record with forNew, else the
    // record holding hWnd; −1 when none.
    int FindSubclassIndex(HWND hWnd, bool forNew) const;

    const std::vector<SubclassEntry> &entries() const { return m_entries; }

private:
    WindowTrampoline &trampolineOf(HWND hWnd);

    WindowSubclassOwner &m_control;
    std::vector<SubclassEntry> m_entries;
};

} // namespace controls
