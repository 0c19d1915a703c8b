#pragma once

#include "SpTokens.h"

#include <QString>
#include <memory>

namespace platform {

// The engine's audio format types 4..39: rate major, then 8-bit mono, 8-bit stereo,
// 16-bit mono, 16-bit stereo.
enum SpeechAudioFormatType : int {
    SAFTDefault = -1,
    SAFTNoAssignedFormat = 0,
    SAFT8kHz8BitMono = 4,
    SAFT22kHz16BitMono = 22,
    SAFT48kHz16BitStereo = 39,
};

// A PCM format described by its type.
struct PcmFormat
{
    int sampleRate = 22050;
    int channels = 1;
    int bitsPerSample = 16;

    int bytesPerFrame() const { return channels * bitsPerSample / 8; }
    // Throws SpError for a type outside 4..39.
    static PcmFormat fromType(int type);
};

class SpAudioFormat
{
public:
    int Type() const { return m_type; }
    // Throws SpError for a type outside 4..39.
    void setType(int type);
    PcmFormat pcm() const { return PcmFormat::fromType(m_type); }

private:
    int m_type = SAFT22kHz16BitMono;
};

// Where speech goes: a device or a file.
class SpBaseStream
{
public:
    virtual ~SpBaseStream() = default;
    SpAudioFormat &Format() { return m_format; }
    const SpAudioFormat &Format() const { return m_format; }

private:
    SpAudioFormat m_format;
};

// Speech played on an audio output of the audio server.
class SpMMAudioOut : public SpBaseStream
{
public:
    explicit SpMMAudioOut(SpObjectToken device)
        : m_device(std::move(device))
    {
    }
    // The output token; null means the server's default output.
    SpObjectToken device() const { return m_device; }

private:
    SpObjectToken m_device;
};

enum SpeechStreamFileMode {
    SSFMOpenForRead = 0,
    SSFMOpenReadWrite = 1,
    SSFMCreate = 2,
    SSFMCreateForWrite = 3
};

// Speech written to a wave file in Format().
class SpFileStream : public SpBaseStream
{
public:
    SpFileStream();
    ~SpFileStream() override;

    // Throws SpError when the file cannot be created.
    void Open(const QString &fileName, SpeechStreamFileMode mode = SSFMOpenForRead, bool doEvents = false);
    // Finishes the wave file; closing a closed stream does nothing.
    void Close();

    // The open wave file; shared with the voice that writes into it, null when closed.
    struct Writer;
    std::shared_ptr<Writer> writer() const { return m_writer; }

private:
    std::shared_ptr<Writer> m_writer;
};

} // namespace platform
