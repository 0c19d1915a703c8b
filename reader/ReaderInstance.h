#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QLocalServer;

namespace reader {

// One running reader per user settings file: a later `Read FILE` hands the file to it over a
// local socket instead of opening a second window.
class ReaderInstance : public QObject
{
public:
    // Sends the file's absolute path to the running reader; false when none answers.
    static bool handOver(const QString &file);

    // Listens for files handed over while this reader runs (not when another one listens).
    explicit ReaderInstance(std::function<void(const QString &)> open);
    ~ReaderInstance() override;

private:
    std::function<void(const QString &)> m_open;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace reader
