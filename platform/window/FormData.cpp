/*
 * Turns sectioned text into one property bag per section; loadFormData reads a file and puts its
 * path before whatever message parseFormData returns.
 */
#include "FormData.h"

#include <QFile>
#include <QStringList>

namespace platform {

bool parseFormData(const QString &text, FormData &data, QString &error)
{
    // Filled separately and moved out at the end, so a bad line leaves the caller's data as it
    // was.
    FormData parsed;
    QString section;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            // A section name that comes up again adds to the bag it already has.
            if (!parsed.controls.contains(section))
                parsed.controls.insert(section, makeComObject<PropertyBag>());
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A key before the first section, a line without "=" and one that starts with it all fail
        // here.
        if (section.isEmpty() || equals <= 0) {
            error = QStringLiteral("line %1: expected [Control] or Key=Value").arg(i + 1);
            return false;
        }
        QString value = line.mid(equals + 1).trimmed();
        // The size test keeps a lone quote from counting as a pair.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        parsed.controls[section]->Write(line.left(equals).trimmed(), value);
    }
    data = std::move(parsed);
    return true;
}

bool loadFormData(const QString &path, FormData &data, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QString why;
    if (!parseFormData(QString::fromUtf8(file.readAll()), data, why)) {
        error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    return true;
}

} // namespace platform
