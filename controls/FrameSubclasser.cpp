/*
 * Hooks windows of this process so that their messages can reach a callback on an owner object.
 * sc_Subclass builds a trampoline and a block for a window and files both in m_blockMap; later
 * calls find them there by handle. sc_AddMsg and sc_DelMsg edit the trampoline's before and after
 * lists, so they need a successful sc_Subclass first. The callback reads its owner, ordinal and
 * user parameter from the shared block each time it runs, so a changed parameter applies from the
 * next message on.
 */
#include "FrameSubclasser.h"

#include <EventLog.h>
#include <MessageBox.h>
#include <QCoreApplication>
#include <WindowMessages.h>
#include <exception>
#include <new>

namespace controls {

// What the callback of one subclassed window needs: its owner, the callback and the user
// parameter. It lives as long as the window's trampoline.
struct SubclassBlock
{
    SubclassBlock() { ++live; }
    ~SubclassBlock() { --live; }
    // A copy would skip the counting constructor yet still run the destructor, and live would fall
    // below the true number.
    SubclassBlock(const SubclassBlock &) = delete;
    SubclassBlock &operator=(const SubclassBlock &) = delete;

    // Not owned and dereferenced unchecked by the callback, so the owner must outlive the block.
    // Null only until sc_Subclass fills it, just before installing.
    SubclassOwner *owner = nullptr;
    int callbackOrdinal = 0;
    std::int32_t userParam = 0;

    static inline int live = 0;
};

namespace {

QString keyOf(HWND hWnd)
{
    return QLatin1Char('h') + QString::number(hWnd);
}

// List slot i lands in word i + 1, because word 0 holds the count. The second loop bound keeps the
// last write at word 32, and words without a slot stay 0.
MessageTable tableOf(const MessageList &list)
{
    MessageTable table {};
    table[0] = list.count();
    for (std::size_t i = 0; i < list.slots().size() && i < MSG_ENTRIES; ++i)
        table[i + 1] = list.slots()[i];
    return table;
}

} // namespace

FrameSubclasser::FrameSubclasser(SubclassOwner &control)
    : m_control(control)
{
}

FrameSubclasser::~FrameSubclasser()
{
    sc_UnSubclassAll();
}

int FrameSubclasser::liveBlocks()
{
    return SubclassBlock::live;
}

// The handle, its process and the ordinal are checked before anything is allocated. Each failure
// is reported and returns false.
bool FrameSubclasser::sc_Subclass(
    HWND hWnd, std::int32_t userParam, int callbackOrdinal, SubclassOwner *callbackOwner, bool designGuard)
{
    // There is no design environment whose run mode could be asked.
    (void)designGuard;
    const QString routine = QStringLiteral("sc_Subclass");
    if (!platform::isWindow(hWnd)) {
        zReport(routine, QStringLiteral("Invalid window handle"));
        return false;
    }
    if (platform::windowProcessId(hWnd) != QCoreApplication::applicationPid()) {
        zReport(routine, QStringLiteral("Window handle belongs to another process"));
        return false;
    }
    SubclassOwner &owner = callbackOwner ? *callbackOwner : m_control;
    const int callback = zCallbackAddress(owner, callbackOrdinal);
    if (callback == 0) {
        zReport(routine, QStringLiteral("Callback method not found"));
        return false;
    }
    if (!m_blockMap)
        m_blockMap.emplace();

    Subclassed subclassed;
    try {
        // The lambda holds its own reference to the block, so the block stays valid while the
        // trampoline keeps the callback, even after the map entry has gone. Both objects are still
        // local here: each early return below releases them without touching the map's entries.
        subclassed.block = std::make_shared<SubclassBlock>();
        subclassed.trampoline = std::make_shared<WindowTrampoline>(
            hWnd,
            [block = subclassed.block](bool before, bool &handled, LRESULT &result, HWND &h, UINT &msg,
                WPARAM &wParam, LPARAM &lParam) {
                // The frame's callback takes the message by value.
                block->owner->SubclassCallback(block->callbackOrdinal, before, handled, result, h, msg,
                    wParam, lParam, block->userParam);
            },
            MSG_ENTRIES);
    } catch (const std::bad_alloc &) {
        zReport(routine,
            QStringLiteral("VirtualAlloc failed, error: ")
                + QString::number(platform::ERROR_NOT_ENOUGH_MEMORY));
        return false;
    }
    const QString key = keyOf(hWnd);
    if (find(hWnd)) {
        zReport(routine, QStringLiteral("Window handle is already subclassed"));
        return false;
    }
    // The block must be complete before install, since from then on a message may run the
    // callback, which reads all three fields.
    subclassed.block->owner = &owner;
    subclassed.block->callbackOrdinal = callback;
    subclassed.block->userParam = userParam;
    if (!WindowTrampoline::install(subclassed.trampoline)) {
        zReport(routine,
            QStringLiteral("SetWindowLong failed, error #") + QString::number(platform::lastError()));
        return false;
    }
    // Filed only after install has succeeded, so a refused window leaves no entry and can be tried
    // again.
    m_blockMap->emplace_back(key, std::move(subclassed));
    return true;
}

void FrameSubclasser::sc_UnSubclass(HWND hWnd)
{
    if (!m_blockMap) {
        zReport(QStringLiteral("sc_UnSubclass"), QStringLiteral("Window handle isn't subclassed"));
        return;
    }
    if (const Subclassed *subclassed = zMap_hWnd(hWnd)) {
        WindowTrampoline &trampoline = *subclassed->trampoline;
        // The reference comes from the map entry, so the release and the emptying of both lists
        // have to precede the erase below.
        trampoline.releaseLater();
        zDelMsg(ALL_MESSAGES, trampoline.before);
        zDelMsg(ALL_MESSAGES, trampoline.after);
    }
    const QString key = keyOf(hWnd);
    std::erase_if(*m_blockMap, [&key](const auto &entry) { return entry.first == key; });
}

void FrameSubclasser::sc_UnSubclassAll()
{
    if (!m_blockMap)
        return;
    // Walk a copy from the last entry: sc_UnSubclass shrinks the map.
    const auto blocks = *m_blockMap;
    // The copy shares ownership of the trampolines, so hWnd() can still be read while entries
    // vanish from the map. The window subclassed last is released first.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        sc_UnSubclass(it->second.trampoline->hWnd());
    // With the map absent again, zMap_hWnd reports that subclassing hasn't been started, until the
    // next sc_Subclass creates a new one.
    m_blockMap.reset();
}

// The two bits are tested separately: MSG_BEFORE | MSG_AFTER (3) changes both lists, and a value
// with neither bit changes nothing, without a report. A standard exception goes to the owner's log
// instead of leaving the call.
template <typename Change>
void FrameSubclasser::changeTables(HWND hWnd, int when, const char *routine, Change change)
{
    try {
        if (const Subclassed *subclassed = zMap_hWnd(hWnd)) {
            if (when & MSG_BEFORE)
                change(subclassed->trampoline->before);
            if (when & MSG_AFTER)
                change(subclassed->trampoline->after);
        }
    } catch (const std::exception &failure) {
        m_control.subclassFailure(QLatin1String(routine), QString::fromLocal8Bit(failure.what()));
    }
}

void FrameSubclasser::sc_AddMsg(HWND hWnd, std::int32_t msg, int when)
{
    changeTables(hWnd, when, "sc_AddMsg", [this, msg](MessageList &table) { zAddMsg(msg, table); });
}

void FrameSubclasser::sc_DelMsg(HWND hWnd, std::int32_t msg, int when)
{
    changeTables(hWnd, when, "sc_DelMsg", [this, msg](MessageList &table) { zDelMsg(msg, table); });
}

LRESULT FrameSubclasser::sc_CallOriginal(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const Subclassed *subclassed = zMap_hWnd(hWnd);
    if (!subclassed)
        return 0;
    // Held: unsubclassing from inside the original procedure may drop the map's reference.
    const std::shared_ptr<WindowTrampoline> trampoline = subclassed->trampoline;
    return trampoline->callOriginal(hWnd, msg, wParam, lParam);
}

// A window that isn't subclassed gives 0 as well as a report; a stored 0 comes back silently.
std::int32_t FrameSubclasser::sc_UserParam(HWND hWnd)
{
    const Subclassed *subclassed = zMap_hWnd(hWnd);
    return subclassed ? subclassed->block->userParam : 0;
}

void FrameSubclasser::sc_UserParam(HWND hWnd, std::int32_t value)
{
    if (const Subclassed *subclassed = zMap_hWnd(hWnd))
        subclassed->block->userParam = value;
}

// Uses find rather than zMap_hWnd, so asking about an unknown window reports nothing. Here `when`
// is compared as a whole: 3 gives the after table.
MessageTable FrameSubclasser::messageTable(HWND hWnd, int when) const
{
    const Subclassed *subclassed = find(hWnd);
    if (!subclassed)
        return {};
    return tableOf(when == MSG_BEFORE ? subclassed->trampoline->before : subclassed->trampoline->after);
}

// The pointer leads into the map's vector, so it holds only until an entry is added or removed.
// Copy the shared pointer, as sc_CallOriginal does, to keep the trampoline longer.
const FrameSubclasser::Subclassed *FrameSubclasser::find(HWND hWnd) const
{
    if (!m_blockMap)
        return nullptr;
    const QString key = keyOf(hWnd);
    for (const auto &entry : *m_blockMap)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

const FrameSubclasser::Subclassed *FrameSubclasser::zMap_hWnd(HWND hWnd)
{
    if (!m_blockMap) {
        zReport(QStringLiteral("zMap_hWnd"), QStringLiteral("Subclassing hasn't been started"));
        return nullptr;
    }
    const Subclassed *subclassed = find(hWnd);
    if (!subclassed)
        zReport(QStringLiteral("zMap_hWnd"), QStringLiteral("Window handle isn't subclassed"));
    return subclassed;
}

void FrameSubclasser::zAddMsg(std::int32_t msg, MessageList &table)
{
    if (table.add(msg) == MessageList::Added::Full)
        zReport(QStringLiteral("zAddMsg"),
            QStringLiteral("Message table overflow. Either increase the value of Const MSG_ENTRIES or use "
                           "ALL_MESSAGES instead of specific message values"));
}

// The cast makes negative numbers print as their 32-bit pattern: 15 reads &HF, −1 reads
// &HFFFFFFFF.
void FrameSubclasser::zDelMsg(std::int32_t msg, MessageList &table)
{
    if (!table.remove(msg))
        zReport(QStringLiteral("zDelMsg"),
            QStringLiteral("Message &H") + QString::number(static_cast<std::uint32_t>(msg), 16).toUpper()
                + QStringLiteral(" not found in table"));
}

void FrameSubclasser::zReport(const QString &routine, const QString &text) const
{
    const QString where = m_control.subclassClassName() + QLatin1Char('.') + routine;
    platform::writeEventLog(platform::EventType::Error, where + QStringLiteral(": ") + text);
    platform::messageBox(
        { nullptr, QMessageBox::Warning, QStringLiteral("Error in ") + where, text + QLatin1Char('.') });
}

// The valid ordinal itself serves as the result. Ordinals start at 1, which leaves 0 free to mean
// that there is no such callback.
int FrameSubclasser::zCallbackAddress(const SubclassOwner &owner, int ordinal)
{
    const int count = owner.subclassCallbackCount();
    if (ordinal < 1 || ordinal > count)
        return 0;
    return ordinal;
}

} // namespace controls
