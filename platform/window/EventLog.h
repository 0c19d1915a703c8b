#pragma once

class QString;

namespace platform {

enum class EventType { Error, Warning, Information };

// Writes an entry to the application event log: the system log, under the program's name.
void writeEventLog(EventType type, const QString &text);

} // namespace platform
