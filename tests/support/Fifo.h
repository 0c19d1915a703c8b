#pragma once

#include <QFile>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe (FIFO) where a file is expected. Opening it waits for the other end, so code that
// opens it as a file hangs. release() comes as both ends at once and goes again, which lets such
// code go on (to an empty read, or a failed write), so that a test can report the hang and end.
class Fifo
{
public:
    explicit Fifo(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        ::mkfifo(m_path.constData(), 0600);
        std::signal(SIGPIPE, SIG_IGN); // a writer released by release() must not end the test
    }
    ~Fifo()
    {
        release();
        ::unlink(m_path.constData());
    }
    Fifo(const Fifo &) = delete;
    Fifo &operator=(const Fifo &) = delete;

    bool exists() const
    {
        struct stat info;
        return ::stat(m_path.constData(), &info) == 0 && S_ISFIFO(info.st_mode);
    }

    void release() const
    {
        const int reader = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
        const int writer = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        if (reader >= 0)
            ::close(reader);
    }

    // Runs work on a thread of its own; false when it has not returned within the time. Work
    // that hangs on the FIFO is released until it returns, so the call itself always ends.
    bool returnsWithin(std::chrono::milliseconds limit, const std::function<void()> &work) const
    {
        std::future<void> running = std::async(std::launch::async, work);
        const bool returned = running.wait_for(limit) == std::future_status::ready;
        do
            release();
        while (running.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready);
        return returned;
    }

    // For code that has to run on the test's own thread: releases the FIFO once the time is up,
    // unless the watch ends first. fired() says whether it had to.
    class Watch
    {
    public:
        Watch(const Fifo &fifo, std::chrono::milliseconds limit)
            : m_released(std::async(std::launch::async, [this, &fifo, limit] {
                std::unique_lock lock(m_mutex);
                if (m_ended.wait_for(lock, limit, [this] { return m_done; }))
                    return false;
                while (!m_done) {
                    fifo.release();
                    m_ended.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_done; });
                }
                return true;
            }))
        {
        }
        ~Watch() { fired(); }
        bool fired()
        {
            {
                std::lock_guard lock(m_mutex);
                m_done = true;
            }
            m_ended.notify_all();
            if (m_released.valid())
                m_fired = m_released.get();
            return m_fired;
        }

    private:
        std::mutex m_mutex;
        std::condition_variable m_ended;
        bool m_done = false;
        bool m_fired = false;
        std::future<bool> m_released;
    };

private:
    QByteArray m_path;
};
