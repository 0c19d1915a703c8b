#include "SoundFileExport.h"

#include <SpError.h>
#include <SpVoice.h>

namespace reader {

SoundFileExport::SoundFileExport(const QString &path, platform::AudioFileType type, int formatType)
    : m_stream(std::make_shared<platform::SpFileStream>())
{
    m_stream->setFileType(type);
    m_stream->Format().setType(formatType);
    m_stream->Open(path, platform::SSFMCreateForWrite, false);
}

SoundFileExport::~SoundFileExport() = default;

void SoundFileExport::speak(platform::SpVoice &voice, const QString &text, quint32 flags, bool subtitles)
{
    const long stream = voice.Speak(text, flags);
    QObject::connect(&voice, &platform::SpVoice::Word, &m_listener,
        [this, stream](long number, const QVariant &, long at, long length) {
            if (number == stream)
                m_written = at + length;
        });
    QObject::connect(&voice, &platform::SpVoice::EndStream, &m_listener, [this, stream](long number, const QVariant &) {
        if (number == stream)
            m_ended = true;
    });
    m_subtitled = subtitles;
    if (subtitles)
        m_subtitles.follow(voice, stream, text, m_stream->Format().pcm(), m_listener);
}

bool SoundFileExport::done(platform::SpVoice &voice) const
{
    // The end of the stream is its last event, raised once the file holds all of it; the voice
    // calls the speech done a moment later, so a caller waiting for events learns it from the end.
    // The last sentences may still be on their way when the speech is done.
    return (m_ended || voice.WaitUntilDone(0)) && (!m_subtitled || m_subtitles.ended());
}

void SoundFileExport::close()
{
    m_stream->Close();
}

void SoundFileExport::closeAfterFailure() noexcept
{
    try {
        m_stream->Close();
    } catch (const platform::SpError &) {
    }
}

QString SoundFileExport::saveSubtitles(const QString &audioPath, Subtitles::Formats formats) const
{
    return m_subtitles.saveBeside(audioPath, formats);
}

} // namespace reader
