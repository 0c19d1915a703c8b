#include "EventLog.h"

#include <QCoreApplication>
#include <QString>
#include <syslog.h>

namespace platform {

void writeEventLog(EventType type, const QString &text)
{
    // openlog keeps the pointer, so the name must outlive every later call.
    static const QByteArray ident = QCoreApplication::applicationName().toUtf8();
    static const bool opened = (openlog(ident.constData(), LOG_PID, LOG_USER), true);
    (void)opened;
    const int priority = type == EventType::Error ? LOG_ERR
        : type == EventType::Warning              ? LOG_WARNING
                                                  : LOG_INFO;
    syslog(priority, "%s", text.toUtf8().constData());
}

} // namespace platform
