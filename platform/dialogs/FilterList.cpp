/*
 * Rewrites a '|'-separated filter pair by pair: "Sound|*.wav;*.mp3" becomes "Sound (*.wav *.mp3)".
 */
#include "FilterList.h"

namespace platform {

QStringList qtNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            // As a wildcard, "*.*" would miss names without a dot.
            if (pattern == u"*.*")
                pattern = QStringLiteral("*");
        }
        result.append(parts[i] + u" (" + patterns.join(u' ') + u')');
    }
    return result;
}

} // namespace platform
