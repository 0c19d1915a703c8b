#pragma once

#include <QString>

// A program's version, compiled into it as a note that can be read from the file without
// running it: this prefix, the dotted version (digits and dots) and a NUL. A program carries
// its note with
//     [[gnu::used]] static constexpr char versionNote[] = SPEAKDESK_VERSION_NOTE_PREFIX "2.1";
// in a source file of its executable.
#define SPEAKDESK_VERSION_NOTE_PREFIX "SPEAKDESK-VERSION:"

namespace platform {

class ReadOnlyFile;

// The version in a program file's note, looked for in its first length bytes (all of it
// for -1); empty when the file has none or cannot be read. The file is read, never mapped: a
// file another program truncates meanwhile gives no note rather than a crash.
QString readVersionNote(const QString &path, qint64 length = -1);
QString readVersionNote(const ReadOnlyFile &file, qint64 length = -1);

// Dotted versions compared part by part as numbers ("2.10" is newer than "2.9", "2.1" equals
// "2.1.0"): negative when a is older than b, 0 when equal, positive when newer.
int compareVersions(const QString &a, const QString &b);

} // namespace platform
