#pragma once

#include "AudioSink.h"
#include "WaveFileWriter.h"

#include <atomic>
#include <memory>

namespace platform {

// Writes speech into a wave file as fast as it is made; events follow the bytes written. A failed
// write ends the stream; the file stream reports why when it is closed.
class FileSink : public AudioSink
{
public:
    explicit FileSink(std::shared_ptr<SpFileStream::Writer> writer)
        : m_writer(std::move(writer))
    {
    }

    PcmFormat format() const override { return m_writer->format; }
    bool write(const char *data, qsizetype size, const AbortCheck &aborted) override
    {
        if (aborted() || !m_writer->write(data, size))
            return false;
        m_written += size;
        return true;
    }
    qint64 writtenPosition() override { return m_written; }
    qint64 playedPosition() override { return m_written; }
    void flush() override { }
    void setPaused(bool) override { }
    bool writesAtOnce() const override { return true; }

private:
    std::shared_ptr<SpFileStream::Writer> m_writer;
    std::atomic<qint64> m_written = 0;
};

} // namespace platform
