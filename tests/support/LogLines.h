#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QTest>
#include <utility>

// Collects the lines a program part logs (qWarning and friends) that start with a prefix, from
// any thread, while alive.
class LogLines
{
public:
    explicit LogLines(QString prefix)
        : m_prefix(std::move(prefix))
    {
        instance = this;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            if (text.startsWith(instance->m_prefix)) {
                QMutexLocker lock(&instance->m_mutex);
                instance->m_lines.append(text);
            }
        });
    }
    ~LogLines()
    {
        qInstallMessageHandler(m_previous);
        instance = nullptr;
    }
    LogLines(const LogLines &) = delete;
    LogLines &operator=(const LogLines &) = delete;

    // Waits until this line has been logged (it stays to be taken).
    bool waitFor(const QString &line, int msTimeout = 30000)
    {
        return QTest::qWaitFor(
            [&] {
                QMutexLocker lock(&m_mutex);
                return m_lines.contains(line);
            },
            msTimeout);
    }
    // The lines logged since the last call.
    QStringList take()
    {
        QMutexLocker lock(&m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    static inline LogLines *instance = nullptr;
    const QString m_prefix;
    QtMessageHandler m_previous = nullptr;
    QMutex m_mutex;
    QStringList m_lines;
};
