#pragma once

#include <QString>
#include <functional>

namespace platform {
class SpVoice;
}

namespace reader {

struct ConvertOptions;

// One text or document spoken into a sound file as the reader saves it. The sound is written
// under a hidden temporary name beside the result and renamed at the end, so that a failure or
// an interrupt leaves no partial file.
struct FileConversion
{
    QString output; // the sound file written
    QString error; // why not, in Chinese; empty on success
    bool interrupted = false;

    // progress gets the share (0..1) of the text written; stopped is asked while the file is
    // read and spoken, and ends the conversion when it says so.
    static FileConversion run(platform::SpVoice &voice, const ConvertOptions &options, const QString &file,
        const std::function<void(double)> &progress, const std::function<bool()> &stopped);
};

} // namespace reader
