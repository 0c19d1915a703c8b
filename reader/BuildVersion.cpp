#include <VersionNote.h>

// Read's version, which the updater reads from the file to refuse a build that is not newer.
[[gnu::used]] static constexpr char versionNote[] = SPEAKDESK_VERSION_NOTE_PREFIX SPEAKDESK_VERSION;
