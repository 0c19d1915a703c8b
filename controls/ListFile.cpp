/*
 * Reads a list file into entries and writes entries back as text. ParseListFile drives
 * ListFileBuffer, whose position doubles as start and end signal.
 */
#include "ListFile.h"

#include "ItemCodes.h"

namespace controls {
namespace {

constexpr qsizetype LongestLine = 80;
const QLatin1Char CR('\r');

} // namespace

QString ListFileBuffer::NextLine(int &pos)
{
    // CR LF must be replaced first, or each pair would become two CRs and yield an extra empty
    // line. The final CR lets the last line be found like the others.
    if (pos == 0) {
        // A line may end in CR LF, CR or LF.
        m_buffer.replace(QLatin1String("\r\n"), QLatin1String("\r"));
        m_buffer.replace(QLatin1Char('\n'), CR);
        if (!m_buffer.endsWith(CR))
            m_buffer.append(CR);
    }
    const qsizetype p = m_buffer.indexOf(CR);
    if (p < 0) {
        pos = 0;
        return {};
    }
    QString line = m_buffer.left(p);
    m_buffer.remove(0, p + 1);
    if (line.startsWith(QLatin1Char(';')))
        line = QStringLiteral(";");
    else if (line.size() > LongestLine)
        line.truncate(LongestLine);
    // At least 1 even for an empty line, so 0 can only mean the end.
    pos = static_cast<int>(p) + 1;
    return line;
}

std::optional<ListFileEntries> ParseListFile(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    ListFileBuffer buffer(text);
    int pos = 0;
    QString first;
    // Comments read as ";", one character, so this loop skips them too.
    do {
        first = buffer.NextLine(pos);
        if (pos == 0)
            return std::nullopt;
    } while (first.size() < 2);

    ListFileEntries result;
    // The first entry alone decides whether codes are on.
    result.tagCode = ParseItem(first).hasCode;
    result.entries.append(first);
    for (;;) {
        const QString line = buffer.NextLine(pos);
        if (pos == 0)
            break;
        if (line == QLatin1String(";") || line.trimmed().isEmpty())
            continue;
        result.entries.append(line);
    }
    return result;
}

QString ListFileText(const QStringList &entries)
{
    QString text;
    for (const QString &entry : entries)
        text += entry + QLatin1String("\r\n");
    return text;
}

} // namespace controls
