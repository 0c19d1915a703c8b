/*
 * Reports an error in an optional message box and as one line appended to a log file. LogError
 * drives both: it formats the box text, then the record, and writes the record to standard error
 * if the file cannot take it. Each record holds a time and seven quoted fields, so empty values
 * still keep their place in the line.
 */
#include "ErrorLog.h"

#include <MessageBox.h>
#include <ProgramFolder.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <QVersionNumber>
#include <WriteAll.h>
#include <cstdio>

namespace controls {
namespace {

QString quoted(const QString &text)
{
    // A quote inside a field is doubled so that the record still splits into its fields.
    QString doubled = text;
    // For example, the text say "no" is stored as "say ""no""".
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString applicationTitleAndVersion()
{
    // Parts missing from the version read as 0, so "2.5" is logged as v2.5.0 and an unset version
    // as v0.0.0.
    const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QCoreApplication::applicationName() + QStringLiteral(" v")
        + QString::number(version.majorVersion()) + '.' + QString::number(version.minorVersion()) + '.'
        + QString::number(version.microVersion());
}

// The records name the user and the computer from "username" and "computername" when they are
// set, so a log reads the same wherever it was written; otherwise from the Linux equivalents.
QString userName()
{
    // The first non-empty variable wins. Names are case-sensitive on Linux, hence both spellings.
    for (const char *name : { "username", "USERNAME", "USER", "LOGNAME" }) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

QString computerName()
{
    for (const char *name : { "computername", "COMPUTERNAME" }) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return QSysInfo::machineHostName();
}

} // namespace

QString FormatErrorLogRecord(const QDateTime &when, const QString &number, const QString &description,
    const QString &module, const QString &routine)
{
    // The order of the fields is the record's format; anything that reads the log depends on it.
    const QStringList fields { quoted(number), quoted(description), quoted(module), quoted(routine),
        quoted(applicationTitleAndVersion()), quoted(userName()), quoted(computerName()) };
    return QLatin1Char('#') + when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral("#,")
        + fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QString FormatErrorBoxText(
    const QString &number, const QString &description, const QString &module, const QString &routine)
{
    // The routine comes last and adds no line break, so the text ends in one only when the routine
    // is empty and an earlier part is not.
    QString text;
    if (!number.isEmpty())
        text += QStringLiteral("Error occured: ") + number + QLatin1Char('\n');
    if (!description.isEmpty())
        text += QStringLiteral("Description: ") + description + QLatin1Char('\n');
    if (!module.isEmpty())
        text += QStringLiteral("Module: ") + module + QLatin1Char('\n');
    if (!routine.isEmpty())
        text += QStringLiteral("Function: ") + routine;
    return text;
}

void LogError(bool show, const QString &number, const QString &description, const QString &module,
    const QString &routine)
{
    if (show)
        platform::messageBox({ nullptr, QMessageBox::Critical,
            QCoreApplication::applicationName() + QStringLiteral(" - ERROR"),
            FormatErrorBoxText(number, description, module, routine) });
    QFile log(platform::writableProgramFile(QStringLiteral("ErrorLog.txt")));
    // The time is taken here, after the call that shows the box, not on entry to LogError.
    const QByteArray record
        = FormatErrorLogRecord(QDateTime::currentDateTime(), number, description, module, routine).toUtf8();
    // The write only fills a buffer; a full disk shows when it is flushed.
    QString failure;
    // The chain stops at the first step that fails. Only writeAll fills in failure; after a failed
    // open or flush it is empty, so the message takes the file's own errorString. The record is
    // printed too, so its content is not lost.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)
        || !(failure = platform::writeAll(log, record)).isEmpty() || !log.flush())
        std::fprintf(stderr, "cannot append to %s: %s\n%s", qPrintable(log.fileName()),
            qPrintable(failure.isEmpty() ? log.errorString() : failure), record.constData());
}

} // namespace controls
