#pragma once

#include "Subtitles.h"

#include <QString>
#include <QStringList>
#include <SpStreams.h>
#include <optional>

namespace reader {

// What speakdesk-convert was asked to do on its command line.
struct ConvertOptions
{
    enum class Action { Convert, Help, Version, ListVoices, Error };

    Action action = Action::Convert;
    QString error; // for Error: what is wrong, in Chinese
    QStringList files;
    QString outputDir; // empty: beside each file
    platform::AudioFileType fileType = platform::AudioFileType::Mp3;
    QString extension = QStringLiteral("mp3");
    QString voice; // an id or a name the voice list shows; empty: the first voice
    std::optional<long> rate;
    std::optional<long> volume;
    int audioFormat; // a format type, as the format list's entries carry them
    Subtitles::Formats subtitles = Subtitles::All;
    int jobs = 1;
    bool overwrite = false;
    // A worker process of --jobs: it converts the files named on its standard input, one per
    // line, and answers each with a line on its output: the sound file written, or nothing when
    // the file failed (the reason goes to standard error).
    bool worker = false;
    // The options as given, for the worker processes.
    QStringList settings;

    ConvertOptions();
    // arguments: without the program's own name.
    static ConvertOptions parse(const QStringList &arguments);
    static QString usage();
    // The file's sound file: its name with the format's extension, beside it or in outputDir.
    QString outputFor(const QString &file) const;
};

} // namespace reader
