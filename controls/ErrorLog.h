#pragma once

#include <QString>

class QDateTime;

namespace controls {

// A failure inside a control's routine, carrying the number and description it is logged with.
struct ControlError
{
    int number;
    QString description;
};

// One "ErrorLog.txt" record: #yyyy-mm-dd hh:mm:ss#, then the quoted texts, comma-separated,
// ending in CR LF.
QString FormatErrorLogRecord(const QDateTime &when, const QString &number, const QString &description,
    const QString &module, const QString &routine);

// The error box text: each part only when its value is not empty.
QString FormatErrorBoxText(
    const QString &number, const QString &description, const QString &module, const QString &routine);

// Shows the error box (with show) and appends the record to "ErrorLog.txt" in the program
// folder, or the user's data folder when that cannot be written.
void LogError(bool show, const QString &number, const QString &description, const QString &module,
    const QString &routine);

} // namespace controls
