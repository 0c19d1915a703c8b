#pragma once

#include "SubclassCore.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace controls {

// Capacity of one message table.
constexpr int MSG_ENTRIES = 32;

// Word 0 is the number of slots in use (0 none, ALL_MESSAGES every message); words 1 to
// MSG_ENTRIES hold message numbers, 0 marking a free slot.
using MessageTable = std::array<std::int32_t, MSG_ENTRIES + 1>;

// The `when` bits of the frame helper.
constexpr int MSG_BEFORE = 1;
constexpr int MSG_AFTER = 2;

// The object whose callback receives a subclassed window's registered messages.
class SubclassOwner
{
public:
    virtual ~SubclassOwner() = default;
    // The class name the helper's reports carry.
    virtual QString subclassClassName() const = 0;
    // How many callback methods the owner offers; ordinal 1 names the last of them.
    virtual int subclassCallbackCount() const { return 1; }
    // `handled` (false on entry) and `result` (0 on entry) are shared by the before call,
    // the original procedure and the after call of one message.
    virtual void SubclassCallback(int ordinal, bool before, bool &handled, LRESULT &result, HWND hWnd,
        UINT msg, WPARAM wParam, LPARAM lParam, std::int32_t &userParam)
        = 0;
    // An unexpected failure inside sc_AddMsg or sc_DelMsg, for the owner's error log.
    virtual void subclassFailure(const QString &routine, const QString &description) = 0;
};

struct SubclassBlock;

// The frame generation of the subclassing helper: per-window blocks with fixed before and
// after tables, a handled flag, an in-use counter and deferred release. Every misuse is
// reported to the event log and in a warning box, and the call returns false or does nothing.
class FrameSubclasser
{
public:
    explicit FrameSubclasser(SubclassOwner &control);
    ~FrameSubclasser();
    FrameSubclasser(const FrameSubclasser &) = delete;
    FrameSubclasser &operator=(const FrameSubclasser &) = delete;

    bool sc_Subclass(HWND hWnd, std::int32_t userParam = 0, int callbackOrdinal = 1,
        SubclassOwner *callbackOwner = nullptr, bool designGuard = false);
    void sc_UnSubclass(HWND hWnd);
    void sc_UnSubclassAll();
    void sc_AddMsg(HWND hWnd, std::int32_t msg, int when = MSG_AFTER);
    void sc_DelMsg(HWND hWnd, std::int32_t msg, int when = MSG_AFTER);
    LRESULT sc_CallOriginal(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    std::int32_t sc_UserParam(HWND hWnd);
    void sc_UserParam(HWND hWnd, std::int32_t value);

    // A copy of a window's table (before when `when` is MSG_BEFORE, else after); empty
    // (all zero) for a window that is not subclassed. For inspection.
    MessageTable messageTable(HWND hWnd, int when) const;
    // Blocks alive in the process, released or not yet; for tests of deferred release.
    static int liveBlocks();

private:
    // A subclassed window: its trampoline, and the block its callback reads.
    struct Subclassed
    {
        std::shared_ptr<WindowTrampoline> trampoline;
        std::shared_ptr<SubclassBlock> block;
    };

    const Subclassed *zMap_hWnd(HWND hWnd);
    void zAddMsg(std::int32_t msg, MessageList &table);
    void zDelMsg(std::int32_t msg, MessageList &table);
    void zReport(const QString &routine, const QString &text) const;
    static int zCallbackAddress(const SubclassOwner &owner, int ordinal);
    const Subclassed *find(HWND hWnd) const;
    template <typename Change> void changeTables(HWND hWnd, int when, const char *routine, Change change);

    SubclassOwner &m_control;
    // Keyed "h" + handle, in subclassing order; absent until the first sc_Subclass.
    std::optional<std::vector<std::pair<QString, Subclassed>>> m_blockMap;
};

} // namespace controls
