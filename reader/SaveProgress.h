#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>

class QProgressDialog;
class QWidget;

namespace reader {

// The progress of saving speech to a wave file. While the speech is written the window goes on
// painting; after a moment a dialog shows the share of the text written, the time left and
// Cancel, and keeps the window from input until the file is done.
class SaveProgress
{
public:
    // textLength: the length of the text being spoken; 0 when the share cannot be known.
    SaveProgress(QWidget *window, qsizetype textLength);
    ~SaveProgress();
    SaveProgress(const SaveProgress &) = delete;
    SaveProgress &operator=(const SaveProgress &) = delete;

    // The speech has been written up to this position of the text.
    void written(qsizetype position);
    // Runs the window's events until done() is true or the user cancels; true when cancelled.
    bool waitUntil(const std::function<bool()> &done);
    // Runs work on another thread while the window's events run, and passes on what it throws.
    // Closing a large file can take longer than the window may stand still.
    void runBeside(const std::function<void()> &work);

    // "已写入 37%，还需约 1 分 20 秒" for a share (0..1) written after elapsed milliseconds.
    static QString describe(double share, qint64 elapsedMs);

private:
    void showDialog();
    void refresh();
    void runEvents();

    QWidget *m_window;
    qsizetype m_textLength;
    qsizetype m_written = 0;
    QElapsedTimer m_elapsed;
    QElapsedTimer m_sinceRefresh;
    QProgressDialog *m_dialog = nullptr;
    bool m_cancelled = false;
};

} // namespace reader
