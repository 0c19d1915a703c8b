#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

namespace platform {

// Text files larger than this are neither shown nor spoken: a text box could not show them in
// reasonable time and memory.
inline constexpr std::int64_t LargestTextFile = 64 * 1024 * 1024;

// A regular file opened for reading only, closed when the object goes. Opening never waits (see
// openRegularFile): a FIFO, a device or a folder does not open. Reads are positioned and exact,
// so one read is one system call and a short read is a failure.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString &path);
    // Takes over a descriptor open for reading (closed when the object goes).
    explicit ReadOnlyFile(int descriptor);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    bool isOpen() const { return fd >= 0; }
    // Size in bytes, or -1 when it cannot be told.
    std::int64_t size() const;
    bool readAt(std::int64_t offset, void *buffer, std::int64_t count) const;
    // The whole file, read to its end rather than to the size it reports (a file in /proc says 0);
    // nothing when it holds more than limit bytes (tooLarge() says so) or cannot be read.
    std::optional<QByteArray> readAll(std::int64_t limit);
    bool tooLarge() const { return m_tooLarge; }
    // What the user is told of a file that readAll(limit) found too large.
    QString tooLargeReason(std::int64_t limit) const;
    // Why opening or the last read failed.
    QString errorString() const { return m_error; }
    // Hands the descriptor over to a caller that closes it.
    int takeDescriptor() { return std::exchange(fd, -1); }

private:
    QString m_error; // before fd, which is opened with it
    int fd = -1;
    bool m_tooLarge = false;
};

} // namespace platform
