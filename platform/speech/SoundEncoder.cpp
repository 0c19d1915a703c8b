/*
 * Encodes PCM into sound files through libsndfile, with the encoding done on a thread of its own
 * so that the producer of the audio seldom waits for it. Pieces go from write() into a short
 * queue, run() takes them out in order, and encode() hands their samples to libsndfile, whose
 * output comes back through callbacks into a QFile. Queue, finishing flag and error share one
 * mutex and one condition variable. The first failure ends the encoding, and finish() reports it
 * after joining the thread. The functions before that choose libsndfile formats and a sample rate
 * Opus can take.
 */
#include "SoundEncoder.h"

#include <WriteAll.h>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sndfile.h>
#include <vector>

namespace platform {

namespace {
constexpr std::size_t MaxWaitingPieces = 4;
constexpr std::array<int, 5> OpusRates = { 8000, 12000, 16000, 24000, 48000 };

// libsndfile numbers its formats from 0: the format field carries the index in and the format code
// out, so it is set afresh on each round.
bool listed(int command, int countCommand, int wanted)
{
    int count = 0;
    sf_command(nullptr, countCommand, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info {};
        info.format = i;
        if (sf_command(nullptr, command, &info, sizeof info) == 0 && info.format == wanted)
            return true;
    }
    return false;
}
} // namespace

int soundFileFormat(AudioFileType type, int bitsPerSample)
{
    switch (type) {
    case AudioFileType::Wave:
        return SF_FORMAT_WAV | (bitsPerSample == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
    case AudioFileType::Mp3:
        return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    case AudioFileType::OggVorbis:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case AudioFileType::Opus:
        return SF_FORMAT_OGG | SF_FORMAT_OPUS;
    case AudioFileType::Flac:
        // Always 16 bits: FFmpeg (and so most media players) loses frames of 8-bit FLAC files.
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    }
    return 0;
}

bool canEncode(int format)
{
    return listed(SFC_GET_FORMAT_MAJOR, SFC_GET_FORMAT_MAJOR_COUNT, format & SF_FORMAT_TYPEMASK)
        && listed(SFC_GET_FORMAT_SUBTYPE, SFC_GET_FORMAT_SUBTYPE_COUNT, format & SF_FORMAT_SUBMASK);
}

QString fileTypeName(AudioFileType type)
{
    switch (type) {
    case AudioFileType::Wave:
        return QStringLiteral("wave");
    case AudioFileType::Mp3:
        return QStringLiteral("MP3");
    case AudioFileType::OggVorbis:
        return QStringLiteral("Ogg Vorbis");
    case AudioFileType::Opus:
        return QStringLiteral("Opus");
    case AudioFileType::Flac:
        return QStringLiteral("FLAC");
    }
    return {};
}

// 22050 Hz becomes 24000, which is 1950 away while 16000 is 6050 away. Channels and bits per
// sample must match exactly; without such a type the given one comes back unchanged.
int nearestOpusFormatType(int type)
{
    const PcmFormat pcm = PcmFormat::fromType(type);
    int nearest = OpusRates.front();
    for (const int rate : OpusRates)
        if (std::abs(rate - pcm.sampleRate) < std::abs(nearest - pcm.sampleRate))
            nearest = rate;
    for (int candidate = SAFT8kHz8BitMono; candidate <= SAFT48kHz16BitStereo; ++candidate) {
        const PcmFormat other = PcmFormat::fromType(candidate);
        if (other.sampleRate == nearest && other.channels == pcm.channels
            && other.bitsPerSample == pcm.bitsPerSample)
            return candidate;
    }
    return type;
}

struct SoundFileCallbacks
{
    static SoundFileOutput &of(void *output) { return *static_cast<SoundFileOutput *>(output); }
    static sf_count_t length(void *output) { return of(output).m_file.size(); }
    static sf_count_t seek(sf_count_t offset, int whence, void *output)
    {
        QFile &file = of(output).m_file;
        const qint64 base = whence == SEEK_CUR ? file.pos() : whence == SEEK_END ? file.size() : 0;
        return file.seek(base + offset) ? file.pos() : -1;
    }
    static sf_count_t read(void *data, sf_count_t count, void *output)
    {
        // QFile reports a failed read as -1, which is passed on as nothing read.
        return std::max<qint64>(of(output).m_file.read(static_cast<char *>(data), count), 0);
    }
    static sf_count_t write(const void *data, sf_count_t count, void *output)
    {
        SoundFileOutput &out = of(output);
        const QString failure = writeAll(out.m_file, QByteArrayView(static_cast<const char *>(data), count));
        if (failure.isEmpty())
            return count;
        std::lock_guard lock(out.m_mutex);
        if (out.m_error.isEmpty())
            out.m_error = failure;
        return 0;
    }
    static sf_count_t tell(void *output) { return of(output).m_file.pos(); }
};

// QFile does not close a descriptor opened this way, so closing it stays with the caller.
SoundFileOutput::SoundFileOutput(int fd)
{
    // Unbuffered: a failing write reports the system's reason at once.
    m_file.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered);
}

// libsndfile keeps this pointer for its callbacks, so the object must stay at its address until
// the SNDFILE is closed.
SNDFILE *SoundFileOutput::open(SF_INFO &info)
{
    static SF_VIRTUAL_IO callbacks { &SoundFileCallbacks::length, &SoundFileCallbacks::seek,
        &SoundFileCallbacks::read, &SoundFileCallbacks::write, &SoundFileCallbacks::tell };
    return sf_open_virtual(&callbacks, SFM_WRITE, &info, this);
}

QString SoundFileOutput::error() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}

// The thread starts inside the initialiser list, so whatever run() uses must be declared before
// m_thread in the class. The file and the output must outlive the thread.
SoundEncoder::SoundEncoder(SNDFILE *file, const SoundFileOutput &output, const PcmFormat &format)
    : m_file(file)
    , m_output(output)
    , m_format(format)
    , m_thread([this] { run(); })
{
}

SoundEncoder::~SoundEncoder()
{
    finish();
}

// Blocks while four pieces wait and no error is set, which bounds the memory used when encoding is
// slower than synthesis. False means the piece was not taken.
bool SoundEncoder::write(QByteArray pcm)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_pieces.size() < MaxWaitingPieces || !m_error.isEmpty(); });
    if (!m_error.isEmpty() || m_finishing)
        return false;
    m_pieces.push_back(std::move(pcm));
    m_changed.notify_all();
    return true;
}

QString SoundEncoder::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_finishing = true;
        m_changed.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
    // The thread has ended, so no lock is needed. A second call, such as the destructor's, skips
    // the join and returns the same result.
    return m_error;
}

void SoundEncoder::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_pieces.empty() || m_finishing; });
        // Reached with an empty queue only when finishing, so pieces queued before finish() are
        // still encoded.
        if (m_pieces.empty())
            return;
        const QByteArray piece = std::move(m_pieces.front());
        m_pieces.pop_front();
        m_changed.notify_all();
        // After a failure the remaining pieces are taken out unencoded, so the queue still empties
        // and the thread can end.
        if (!m_error.isEmpty())
            continue;
        // Writers can queue more during the slow part, and encode() locks this same mutex to
        // record a failure.
        lock.unlock();
        encode(piece);
        lock.lock();
    }
}

// The encoders take 16-bit samples; 8-bit unsigned ones are widened around their middle.
void SoundEncoder::encode(const QByteArray &pcm)
{
    std::vector<short> samples;
    // Byte 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    if (m_format.bitsPerSample == 8) {
        samples.reserve(std::size_t(pcm.size()));
        for (const char byte : pcm)
            samples.push_back(short((int(static_cast<unsigned char>(byte)) - 128) * 256));
    } else {
        samples.resize(std::size_t(pcm.size()) / 2);
        std::memcpy(samples.data(), pcm.constData(), samples.size() * 2);
    }
    const auto count = sf_count_t(samples.size());
    // Counts single samples, not frames, so stereo needs no division by the channels.
    const sf_count_t written = sf_write_short(m_file, samples.data(), count);
    // The encoders hold frames back, so a failed write shows only in the output's own record.
    QString failure = m_output.error();
    if (failure.isEmpty() && (written != count || sf_error(m_file) != SF_ERR_NO_ERROR))
        failure = QString::fromLocal8Bit(sf_strerror(m_file));
    if (failure.isEmpty())
        return;
    std::lock_guard lock(m_mutex);
    m_error = failure;
    m_changed.notify_all();
}

} // namespace platform
