#pragma once

#include <QString>
#include <cstdint>

namespace platform {

// A file opened for reading only, closed when the object goes. Reads are positioned and
// exact, so one read is one system call and a short read is a failure.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString &path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    bool isOpen() const { return fd >= 0; }
    // Size in bytes, or -1 when it cannot be told.
    std::int64_t size() const;
    bool readAt(std::int64_t offset, void *buffer, std::int64_t count) const;

private:
    int fd = -1;
};

} // namespace platform
