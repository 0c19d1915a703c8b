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
    SAFT8kHz8BitStereo = 5,
    SAFT8kHz16BitMono = 6,
    SAFT8kHz16BitStereo = 7,
    SAFT11kHz8BitMono = 8,
    SAFT11kHz8BitStereo = 9,
    SAFT11kHz16BitMono = 10,
    SAFT11kHz16BitStereo = 11,
    SAFT12kHz8BitMono = 12,
    SAFT12kHz8BitStereo = 13,
    SAFT12kHz16BitMono = 14,
    SAFT12kHz16BitStereo = 15,
    SAFT16kHz8BitMono = 16,
    SAFT16kHz8BitStereo = 17,
    SAFT16kHz16BitMono = 18,
    SAFT16kHz16BitStereo = 19,
    SAFT22kHz8BitMono = 20,
    SAFT22kHz8BitStereo = 21,
    SAFT22kHz16BitMono = 22,
    SAFT22kHz16BitStereo = 23,
    SAFT24kHz8BitMono = 24,
    SAFT24kHz8BitStereo = 25,
    SAFT24kHz16BitMono = 26,
    SAFT24kHz16BitStereo = 27,
    SAFT32kHz8BitMono = 28,
    SAFT32kHz8BitStereo = 29,
    SAFT32kHz16BitMono = 30,
    SAFT32kHz16BitStereo = 31,
    SAFT44kHz8BitMono = 32,
    SAFT44kHz8BitStereo = 33,
    SAFT44kHz16BitMono = 34,
    SAFT44kHz16BitStereo = 35,
    SAFT48kHz8BitMono = 36,
    SAFT48kHz8BitStereo = 37,
    SAFT48kHz16BitMono = 38,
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

// What a file stream writes: a RIFF/WAVE file of PCM samples, or compressed audio.
enum class AudioFileType { Wave, Mp3, OggVorbis, Opus, Flac };

// Speech written to a sound file in Format().
class SpFileStream : public SpBaseStream
{
public:
    SpFileStream();
    ~SpFileStream() override;

    AudioFileType FileType() const { return m_fileType; }
    // Takes effect at the next Open.
    void setFileType(AudioFileType type) { m_fileType = type; }

    // Throws SpError when the file cannot be created, or when this system's libsndfile has no
    // encoder for FileType(). Opus takes 8, 12, 16, 24 or 48 kHz only: Open moves Format() to
    // the nearest of these, keeping its channels and sample width.
    void Open(const QString &fileName, SpeechStreamFileMode mode = SSFMOpenForRead, bool doEvents = false);
    // Finishes the file; closing a closed stream does nothing. Throws SpError when a write
    // failed (a full disk, say): speech to the file ended there and the file holds what was
    // written before.
    void Close();

    // The open wave file; shared with the voice that writes into it, null when closed.
    struct Writer;
    std::shared_ptr<Writer> writer() const { return m_writer; }

private:
    std::shared_ptr<Writer> m_writer;
    AudioFileType m_fileType = AudioFileType::Wave;
};

} // namespace platform
