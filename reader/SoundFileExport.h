#pragma once

#include "Subtitles.h"

#include <QObject>
#include <SpStreams.h>
#include <memory>

namespace platform {
class SpVoice;
}

namespace reader {

// Speech written to a sound file, with the subtitles of what it holds: the reader's save and
// speakdesk-convert write through this one path.
class SoundFileExport
{
public:
    // Creates the file at path as type, in the wave format formatType (a format list entry's
    // data); throws SpError.
    SoundFileExport(const QString &path, platform::AudioFileType type, int formatType);
    ~SoundFileExport();
    SoundFileExport(const SoundFileExport &) = delete;
    SoundFileExport &operator=(const SoundFileExport &) = delete;

    // What the voice's output is set to while it speaks into the file.
    std::shared_ptr<platform::SpFileStream> stream() const { return m_stream; }
    // Speaks text into the file through voice, whose output is stream(); the subtitles follow
    // it when asked for.
    void speak(platform::SpVoice &voice, const QString &text, quint32 flags, bool subtitles);
    // How far into the text the speech has been written.
    qsizetype written() const { return m_written; }
    // Everything spoken is in the file, and every sentence in the subtitles.
    bool done(platform::SpVoice &voice) const;
    // Ends the file; throws SpError when what was written did not all reach it.
    void close();
    // Ends the file after a failure: what was written stays, and a second failure adds nothing.
    void closeAfterFailure() noexcept;
    // Writes the subtitles of what the file holds beside audioPath; returns why not.
    QString saveSubtitles(const QString &audioPath, Subtitles::Formats formats = Subtitles::All) const;

private:
    std::shared_ptr<platform::SpFileStream> m_stream;
    QObject m_listener; // the voice's events reach the file's followers while it lives
    Subtitles m_subtitles;
    bool m_subtitled = false;
    bool m_ended = false;
    qsizetype m_written = 0;
};

} // namespace reader
