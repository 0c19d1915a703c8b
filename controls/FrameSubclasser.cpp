#include "FrameSubclasser.h"

#include <EventLog.h>
#include <MessageBox.h>
#include <QCoreApplication>
#include <WindowMessages.h>
#include <exception>
#include <new>

namespace controls {

// One subclassed window: its original procedure, its two tables and the callback.
struct SubclassBlock
{
    SubclassBlock() { ++live; }
    ~SubclassBlock() { --live; }
    SubclassBlock(const SubclassBlock &) = delete;
    SubclassBlock &operator=(const SubclassBlock &) = delete;

    int inUse = 0;
    bool releasePending = false;
    bool released = false;
    HWND hWnd = 0;
    SubclassOwner *owner = nullptr;
    int callbackOrdinal = 0;
    platform::WindowProc original;
    MessageTable before {};
    MessageTable after {};
    std::int32_t userParam = 0;

    static inline int live = 0;
};

namespace {

QString keyOf(HWND hWnd)
{
    return QLatin1Char('h') + QString::number(hWnd);
}

bool inTable(const MessageTable &table, std::int32_t msg)
{
    if (table[0] == ALL_MESSAGES)
        return true;
    for (int i = 1; i <= table[0] && i <= MSG_ENTRIES; ++i)
        if (table[i] == msg)
            return true;
    return false;
}

void callBack(SubclassBlock &block, bool before, bool &handled, LRESULT &result, HWND hWnd, UINT msg,
    WPARAM wParam, LPARAM lParam)
{
    if (block.owner && block.callbackOrdinal > 0)
        block.owner->SubclassCallback(
            block.callbackOrdinal, before, handled, result, hWnd, msg, wParam, lParam, block.userParam);
}

// The window procedure installed for a subclassed window.
LRESULT dispatch(
    const std::shared_ptr<SubclassBlock> &block, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    SubclassBlock &b = *block;
    if (b.released)
        return platform::callWindowProc(b.original, hWnd, msg, wParam, lParam);
    bool handled = false;
    LRESULT result = 0;
    if (inTable(b.before, msg))
        callBack(b, true, handled, result, hWnd, msg, wParam, lParam);
    if (handled)
        return result;
    ++b.inUse;
    result = platform::callWindowProc(b.original, hWnd, msg, wParam, lParam);
    --b.inUse;
    if (b.inUse == 0 && b.releasePending) {
        // Deferred release: the outermost pass puts the original procedure back. The block
        // itself goes when the last running copy of this procedure returns.
        b.released = true;
        platform::setWindowProc(b.hWnd, b.original);
        return result;
    }
    if (inTable(b.after, msg))
        callBack(b, false, handled, result, hWnd, msg, wParam, lParam);
    return result;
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

    std::shared_ptr<SubclassBlock> block;
    try {
        block = std::make_shared<SubclassBlock>();
    } catch (const std::bad_alloc &) {
        zReport(routine,
            QStringLiteral("VirtualAlloc failed, error: ")
                + QString::number(platform::ERROR_NOT_ENOUGH_MEMORY));
        return false;
    }
    const QString key = keyOf(hWnd);
    for (const auto &entry : *m_blockMap) {
        if (entry.first == key) {
            zReport(routine, QStringLiteral("Window handle is already subclassed"));
            return false;
        }
    }
    m_blockMap->emplace_back(key, block);

    block->hWnd = hWnd;
    block->owner = &owner;
    block->callbackOrdinal = callback;
    block->userParam = userParam;
    platform::WindowProc previous
        = platform::setWindowProc(hWnd, [block](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
              return dispatch(block, h, msg, wParam, lParam);
          });
    if (!previous) {
        m_blockMap->pop_back();
        zReport(routine,
            QStringLiteral("SetWindowLong failed, error #") + QString::number(platform::lastError()));
        return false;
    }
    block->original = std::move(previous);
    return true;
}

void FrameSubclasser::sc_UnSubclass(HWND hWnd)
{
    if (!m_blockMap) {
        zReport(QStringLiteral("sc_UnSubclass"), QStringLiteral("Window handle isn't subclassed"));
        return;
    }
    if (SubclassBlock *block = zMap_hWnd(hWnd)) {
        block->releasePending = true;
        zDelMsg(ALL_MESSAGES, block->before);
        zDelMsg(ALL_MESSAGES, block->after);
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
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        if (it->second)
            sc_UnSubclass(it->second->hWnd);
    m_blockMap.reset();
}

template <typename Change>
void FrameSubclasser::changeTables(HWND hWnd, int when, const char *routine, Change change)
{
    try {
        if (SubclassBlock *block = zMap_hWnd(hWnd)) {
            if (when & MSG_BEFORE)
                change(block->before);
            if (when & MSG_AFTER)
                change(block->after);
        }
    } catch (const std::exception &failure) {
        m_control.subclassFailure(QLatin1String(routine), QString::fromLocal8Bit(failure.what()));
    }
}

void FrameSubclasser::sc_AddMsg(HWND hWnd, std::int32_t msg, int when)
{
    changeTables(hWnd, when, "sc_AddMsg", [this, msg](MessageTable &table) { zAddMsg(msg, table); });
}

void FrameSubclasser::sc_DelMsg(HWND hWnd, std::int32_t msg, int when)
{
    changeTables(hWnd, when, "sc_DelMsg", [this, msg](MessageTable &table) { zDelMsg(msg, table); });
}

LRESULT FrameSubclasser::sc_CallOriginal(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    SubclassBlock *block = zMap_hWnd(hWnd);
    if (!block)
        return 0;
    // A copy: unsubclassing from inside the original procedure may release the block.
    const platform::WindowProc original = block->original;
    return platform::callWindowProc(original, hWnd, msg, wParam, lParam);
}

std::int32_t FrameSubclasser::sc_UserParam(HWND hWnd)
{
    SubclassBlock *block = zMap_hWnd(hWnd);
    return block ? block->userParam : 0;
}

void FrameSubclasser::sc_UserParam(HWND hWnd, std::int32_t value)
{
    if (SubclassBlock *block = zMap_hWnd(hWnd))
        block->userParam = value;
}

MessageTable FrameSubclasser::messageTable(HWND hWnd, int when) const
{
    const std::shared_ptr<SubclassBlock> block = find(hWnd);
    if (!block)
        return {};
    return when == MSG_BEFORE ? block->before : block->after;
}

std::shared_ptr<SubclassBlock> FrameSubclasser::find(HWND hWnd) const
{
    if (!m_blockMap)
        return {};
    const QString key = keyOf(hWnd);
    for (const auto &entry : *m_blockMap)
        if (entry.first == key)
            return entry.second;
    return {};
}

SubclassBlock *FrameSubclasser::zMap_hWnd(HWND hWnd)
{
    if (!m_blockMap) {
        zReport(QStringLiteral("zMap_hWnd"), QStringLiteral("Subclassing hasn't been started"));
        return nullptr;
    }
    const std::shared_ptr<SubclassBlock> block = find(hWnd);
    if (!block) {
        zReport(QStringLiteral("zMap_hWnd"), QStringLiteral("Window handle isn't subclassed"));
        return nullptr;
    }
    return block.get();
}

void FrameSubclasser::zAddMsg(std::int32_t msg, MessageTable &table)
{
    if (msg == ALL_MESSAGES) {
        table[0] = ALL_MESSAGES;
        return;
    }
    // Every message is registered already; a slot write here would land on the count.
    if (table[0] == ALL_MESSAGES)
        return;
    const int count = table[0];
    for (int i = 1; i <= count; ++i) {
        if (table[i] == msg)
            return;
        if (table[i] == 0) {
            table[i] = msg;
            return;
        }
    }
    if (count >= MSG_ENTRIES) {
        zReport(QStringLiteral("zAddMsg"),
            QStringLiteral("Message table overflow. Either increase the value of Const MSG_ENTRIES or use "
                           "ALL_MESSAGES instead of specific message values"));
        return;
    }
    table[count + 1] = msg;
    table[0] = count + 1;
}

void FrameSubclasser::zDelMsg(std::int32_t msg, MessageTable &table)
{
    if (msg == ALL_MESSAGES) {
        table[0] = 0;
        return;
    }
    for (int i = 1; i <= table[0]; ++i) {
        if (table[i] == msg) {
            table[i] = 0;
            return;
        }
    }
    zReport(QStringLiteral("zDelMsg"),
        QStringLiteral("Message &H") + QString::number(static_cast<std::uint32_t>(msg), 16).toUpper()
            + QStringLiteral(" not found in table"));
}

void FrameSubclasser::zReport(const QString &routine, const QString &text) const
{
    const QString where = m_control.subclassClassName() + QLatin1Char('.') + routine;
    platform::writeEventLog(platform::EventType::Error, where + QStringLiteral(": ") + text);
    platform::messageBox({ nullptr, QMessageBox::Warning, QStringLiteral("Error in ") + where,
        text + QLatin1Char('.') });
}

int FrameSubclasser::zCallbackAddress(const SubclassOwner &owner, int ordinal)
{
    const int count = owner.subclassCallbackCount();
    if (ordinal < 1 || ordinal > count)
        return 0;
    return ordinal;
}

} // namespace controls
