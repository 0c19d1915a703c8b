/*
 * Splits "code=text" entries and keeps a fixed table of codes beside a list. Writes outside the
 * slots are ignored.
 */
#include "ItemCodes.h"

#include <algorithm>

namespace controls {

ParsedItem ParseItem(const QString &item)
{
    ParsedItem parsed;
    QString s = item.trimmed();
    if (s.isEmpty())
        return parsed;
    // Only the first "=" counts: "1=One" gives code "1" and text "One". At either end it is
    // dropped and the rest is not split, so "=A=B" gives "A=B" as both code and text.
    qsizetype p = s.indexOf(QLatin1Char('='));
    if (p == 0) {
        s.remove(0, 1);
        p = -1;
    } else if (p == s.size() - 1) {
        s.chop(1);
        p = -1;
    }
    parsed.item = s;
    if (p < 0) {
        parsed.code = s;
        parsed.text = s;
        return parsed;
    }
    parsed.code = s.left(p).trimmed();
    parsed.text = s.mid(p + 1).trimmed();
    parsed.hasCode = true;
    return parsed;
}

QString CodeTable::code(int index) const
{
    return index >= 0 && index < Slots ? m_codes[index] : QString();
}

void CodeTable::setCode(int index, const QString &code)
{
    if (index >= 0 && index < Slots)
        m_codes[index] = code;
}

void CodeTable::append(int index, const QString &code)
{
    if (index < 0 || index >= Slots)
        return;
    m_codes[index] = code;
    m_highest = index;
}

void CodeTable::insert(int index, const QString &code)
{
    const int q = std::clamp(index, 0, m_highest);
    // Runs downwards so that each code is moved before its slot is overwritten. At k = 99 there is
    // no slot above, so that code is lost.
    for (int k = m_highest; k >= q; --k)
        if (k + 1 < Slots)
            m_codes[k + 1] = m_codes[k];
    m_codes[q] = code;
    m_highest = std::min(m_highest + 1, Slots - 1);
}

void CodeTable::shiftDown(int index)
{
    for (int k = std::max(index, 0); k <= m_highest && k + 1 < Slots; ++k)
        m_codes[k] = m_codes[k + 1];
}

int CodeTable::find(const QString &code, int start, int last) const
{
    for (int i = std::max(start, 0); i <= last && i < Slots; ++i)
        if (m_codes[i].compare(code, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace controls
