#include "SaveProgress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <exception>
#include <thread>

namespace reader {

namespace {
// A short save ends before the dialog would show; till then input waits, as it did while a save
// blocked the window.
constexpr int DialogDelayMs = 500;
constexpr int TickMs = 20;
constexpr int RefreshMs = 200;
constexpr int Steps = 1000;

QString duration(qint64 seconds)
{
    if (seconds < 60)
        return QStringLiteral("%1 秒").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 分 %2 秒").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1 小时 %2 分").arg(seconds / 3600).arg(seconds / 60 % 60);
}
} // namespace

SaveProgress::SaveProgress(QWidget *window, qsizetype textLength)
    : m_window(window)
    , m_textLength(textLength)
{
    m_elapsed.start();
}

SaveProgress::~SaveProgress()
{
    delete m_dialog;
}

void SaveProgress::written(qsizetype position)
{
    m_written = std::max(m_written, position);
}

QString SaveProgress::describe(double share, qint64 elapsedMs)
{
    const QString written = QStringLiteral("已写入 %1%").arg(int(std::floor(share * 100)));
    // The rate of the first second or so says little about the rest.
    if (share <= 0 || elapsedMs < 1000)
        return written + QStringLiteral("，正在估算剩余时间…");
    const double left = double(elapsedMs) / 1000.0 * (1.0 - share) / share;
    return written + QStringLiteral("，还需约 ") + duration(qint64(std::ceil(left)));
}

void SaveProgress::showDialog()
{
    m_dialog = new QProgressDialog(m_window);
    m_dialog->setWindowTitle(QStringLiteral("保存为声音文件"));
    m_dialog->setCancelButtonText(QStringLiteral("取消"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    // Without the share (a file's content is spoken) the bar only shows that work goes on.
    m_dialog->setRange(0, m_textLength > 0 ? Steps : 0);
    QObject::connect(m_dialog, &QProgressDialog::canceled, m_dialog, [this] { m_cancelled = true; });
    refresh();
    m_dialog->show();
}

void SaveProgress::refresh()
{
    m_sinceRefresh.start();
    if (m_textLength <= 0) {
        m_dialog->setLabelText(QStringLiteral("正在保存为声音文件…"));
        return;
    }
    const double share = std::clamp(double(m_written) / double(m_textLength), 0.0, 1.0);
    m_dialog->setValue(int(share * Steps));
    m_dialog->setLabelText(describe(share, m_elapsed.elapsed()));
}

void SaveProgress::runEvents()
{
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents
        | (m_dialog ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents));
    if (!m_dialog && m_elapsed.elapsed() >= DialogDelayMs)
        showDialog();
    else if (m_dialog && m_sinceRefresh.elapsed() >= RefreshMs)
        refresh();
}

bool SaveProgress::waitUntil(const std::function<bool()> &done)
{
    // The timer wakes the loop to look at the speech and the clock.
    QTimer tick;
    tick.start(TickMs);
    while (!done() && !m_cancelled)
        runEvents();
    return m_cancelled;
}

void SaveProgress::runBeside(const std::function<void()> &work)
{
    std::atomic<bool> finished = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        finished = true;
    });
    QTimer tick;
    tick.start(TickMs);
    while (!finished)
        runEvents();
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace reader
