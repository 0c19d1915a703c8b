/*
 * Offers the compressed formats in the save dialog and works out which one was meant. One table
 * serves both, and its order must match between the filter text and the index that comes back.
 */
#include "SaveFormats.h"

#include <QFileInfo>
#include <array>

namespace reader {

namespace {
using platform::AudioFileType;

struct Compressed
{
    const char *description;
    const char *extension;
    AudioFileType type;
};
constexpr std::array<Compressed, 4> CompressedFormats = { {
    { "MP3 音频 (*.mp3)", "mp3", AudioFileType::Mp3 },
    { "Ogg Vorbis 音频 (*.ogg)", "ogg", AudioFileType::OggVorbis },
    { "Opus 音频 (*.opus)", "opus", AudioFileType::Opus },
    { "FLAC 音频 (*.flac)", "flac", AudioFileType::Flac },
} };
// "All Files" and "Wave Files" come first.
constexpr int FirstCompressedEntry = 3;
} // namespace

QString compressedAudioFilter()
{
    QString filter;
    for (const Compressed &format : CompressedFormats)
        filter += QStringLiteral("|%1|*.%2")
                      .arg(QString::fromUtf8(format.description), QLatin1String(format.extension));
    return filter;
}

AudioFileType saveFileType(const QString &fileName, int filterIndex)
{
    // Only the part after the last dot counts, in any case: "talk.MP3" is MP3 even with the Opus
    // entry chosen.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == u"wav")
        return AudioFileType::Wave;
    for (const Compressed &format : CompressedFormats)
        if (extension == QLatin1String(format.extension))
            return format.type;
    // Index 3 gives entry 0, MP3, and index 6 gives entry 3, FLAC; 1 and 2 turn negative and fall
    // through to wave.
    const int entry = filterIndex - FirstCompressedEntry;
    if (entry >= 0 && entry < int(CompressedFormats.size()))
        return CompressedFormats[std::size_t(entry)].type;
    return AudioFileType::Wave;
}

} // namespace reader
