#include "SpStreams.h"

#include "SoundEncoder.h"
#include "SpError.h"
#include "WaveFileWriter.h"

#include <RegularFile.h>
#include <array>
#include <cerrno>
#include <cstring>
#include <sndfile.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {
constexpr std::array<int, 9> FormatRates = { 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000 };
constexpr int FirstFormatType = 4;
constexpr int LastFormatType = FirstFormatType + int(FormatRates.size()) * 4 - 1;
// Audio is handed to the file in pieces of this size: one system call per piece, not per
// engine callback.
constexpr qsizetype WriteChunkBytes = 256 * 1024;
// The most sound a RIFF/WAVE file's 32-bit sizes can count, with its 44-byte header.
constexpr qint64 LargestWaveData = 0xFFFFFFFFLL - 44;
} // namespace

PcmFormat PcmFormat::fromType(int type)
{
    if (type < FirstFormatType || type > LastFormatType)
        throw SpError(SpErrorCode::InvalidArgument,
            QStringLiteral("Audio format type %1 is not one of %2..%3.")
                .arg(type)
                .arg(FirstFormatType)
                .arg(LastFormatType));
    const int index = type - FirstFormatType;
    const int variant = index % 4;
    PcmFormat format;
    format.sampleRate = FormatRates[std::size_t(index / 4)];
    format.bitsPerSample = variant < 2 ? 8 : 16;
    format.channels = variant % 2 == 0 ? 1 : 2;
    return format;
}

void SpAudioFormat::setType(int type)
{
    PcmFormat::fromType(type); // validates
    m_type = type;
}

SpFileStream::SpFileStream() = default;

SpFileStream::~SpFileStream()
{
    // A failure nobody asked about by closing cannot be reported from here.
    if (m_writer)
        m_writer->close();
}

void SpFileStream::Open(const QString &fileName, SpeechStreamFileMode mode, bool)
{
    if (mode != SSFMCreateForWrite && mode != SSFMCreate)
        throw SpError(SpErrorCode::InvalidArgument,
            QStringLiteral("File streams can only be created for writing wave files."));
    Close();
    if (m_fileType == AudioFileType::Opus)
        Format().setType(nearestOpusFormatType(Format().Type()));
    m_writer = std::make_shared<Writer>(fileName, Format().pcm(), m_fileType);
}

void SpFileStream::Close()
{
    if (!m_writer)
        return;
    const QString error = m_writer->close();
    m_writer.reset();
    if (!error.isEmpty())
        throw SpError(SpErrorCode::FileError,
            QStringLiteral("Writing the %1 file failed: %2").arg(fileTypeName(m_fileType), error));
}

SpFileStream::Writer::Writer(const QString &fileName, const PcmFormat &pcm, AudioFileType type)
    : format(pcm)
{
    SF_INFO info {};
    info.samplerate = pcm.sampleRate;
    info.channels = pcm.channels;
    info.format = soundFileFormat(type, pcm.bitsPerSample);
    const QString kind = fileTypeName(type);
    if (!canEncode(info.format))
        throw SpError(SpErrorCode::FileError,
            QStringLiteral("Cannot create the %1 file \"%2\": this system's libsndfile has no %1 encoder.")
                .arg(kind, fileName));
    // Opened by us, so that a FIFO or a device in the file's place is refused instead of waited on.
    QString error;
    m_fd = openRegularFile(fileName, FileAccess::Write, error);
    if (m_fd >= 0) {
        m_output = std::make_unique<SoundFileOutput>(m_fd);
        m_file = m_output->open(info);
        if (!m_file) {
            error = QString::fromLocal8Bit(sf_strerror(nullptr));
            m_output.reset();
            ::close(std::exchange(m_fd, -1));
        }
    }
    if (!m_file)
        throw SpError(SpErrorCode::FileError,
            QStringLiteral("Cannot create the %1 file \"%2\": %3").arg(kind, fileName, error));
    if (type != AudioFileType::Wave)
        m_encoder = std::make_unique<SoundEncoder>(m_file, *m_output, pcm);
    m_buffer.reserve(WriteChunkBytes);
}

SpFileStream::Writer::~Writer()
{
    close();
}

bool SpFileStream::Writer::write(const char *data, qsizetype size)
{
    std::lock_guard lock(m_mutex);
    if (!m_file || !m_error.isEmpty())
        return false;
    m_buffer.append(data, size);
    return m_buffer.size() < WriteChunkBytes || flushLocked();
}

bool SpFileStream::Writer::flushLocked()
{
    if (m_buffer.isEmpty())
        return true;
    if (m_encoder) {
        const bool queued = m_encoder->write(std::exchange(m_buffer, {}));
        m_buffer.reserve(WriteChunkBytes);
        return queued;
    }
    // A RIFF header counts in 32 bits: past the limit its sizes would wrap and a player would
    // take hours of speech for minutes. The file ends before, with a true header.
    if (m_waveBytes + m_buffer.size() > LargestWaveData) {
        m_buffer.clear();
        m_error = QStringLiteral("a wave file holds at most %1 bytes of sound (about 4 GiB); longer "
                                 "speech can be saved as MP3, Ogg Vorbis, Opus or FLAC.")
                      .arg(LargestWaveData);
        return false;
    }
    m_waveBytes += m_buffer.size();
    // The samples are already little-endian U8 or S16, exactly the wave file's layout.
    const auto size = sf_count_t(m_buffer.size());
    const sf_count_t written = sf_write_raw(m_file, m_buffer.constData(), size);
    m_buffer.clear();
    m_error = m_output->error();
    if (m_error.isEmpty() && (written != size || sf_error(m_file) != SF_ERR_NO_ERROR))
        m_error = QString::fromLocal8Bit(sf_strerror(m_file));
    return m_error.isEmpty();
}

QString SpFileStream::Writer::close()
{
    std::lock_guard lock(m_mutex);
    if (!m_file)
        return m_error;
    if (m_error.isEmpty())
        flushLocked();
    if (m_encoder) {
        const QString failure = m_encoder->finish();
        if (m_error.isEmpty())
            m_error = failure;
    }
    if (m_error.isEmpty() && sf_error(m_file) != SF_ERR_NO_ERROR)
        m_error = QString::fromLocal8Bit(sf_strerror(m_file));
    // Closing writes the final sizes into the header (the encoders' last frames); what failed
    // there shows only in the output's record.
    const int closed = sf_close(m_file);
    m_file = nullptr;
    if (m_error.isEmpty())
        m_error = m_output->error();
    if (m_error.isEmpty() && closed != SF_ERR_NO_ERROR)
        m_error = QString::fromLocal8Bit(sf_error_number(closed));
    m_output.reset();
    if (::close(std::exchange(m_fd, -1)) != 0 && m_error.isEmpty())
        m_error = QString::fromLocal8Bit(std::strerror(errno));
    return m_error;
}

} // namespace platform
