/*
 * Lays out one unit of the text at a time and keeps up to 256 results, the least recently used
 * leaving first. A request is answered from the cache when both ends of the unit match; otherwise
 * layOut() builds it with the current font, width and composition. Those three are part of each
 * finished layout, so changing one empties the cache. Text and layout positions differ while a
 * composition is shown, and UnitLayout converts between them.
 */
#include "UnitLayouts.h"

#include "LayoutUnits.h"

#include <QTextOption>
#include <algorithm>

namespace textbox {

namespace {
// Tabs every 80 pixels, as in Qt's own plain text box.
constexpr qreal TabStopDistance = 80;
} // namespace

int UnitLayout::toLayout(qsizetype position) const
{
    int at = int(std::clamp(position, span.start, span.end) - span.start);
    // With a 2-character composition at 3, offset 3 stays 3, before the composition, and offset 4
    // becomes 6.
    if (preeditPosition >= 0 && at > preeditPosition)
        at += int(layout.preeditAreaText().size());
    return at;
}

qsizetype UnitLayout::fromLayout(int position) const
{
    // The reverse: layout positions within the composition all give the text position where it
    // stands, so with 2 characters at 3, both 4 and 5 give 3.
    if (preeditPosition >= 0 && position > preeditPosition)
        position = std::max(preeditPosition, position - int(layout.preeditAreaText().size()));
    return span.start + position;
}

int UnitLayout::lineOf(qsizetype position) const
{
    const int count = layout.lineCount();
    const int at = toLayout(position);
    for (int i = 0; i < count; ++i) {
        const QTextLine line = layout.lineAt(i);
        // A position where the text wraps belongs to the line that begins there, not to the one
        // that ends there.
        if (at < line.textStart() + line.textLength())
            return i;
    }
    return count - 1;
}

UnitLayouts::UnitLayouts(const TextContent &content)
    : m_content(content)
{
}

void UnitLayouts::setFont(const QFont &font)
{
    m_font = font;
    clear();
}

void UnitLayouts::setWidth(qreal width)
{
    if (qFuzzyCompare(width, m_width))
        return;
    m_width = width;
    clear();
}

void UnitLayouts::setPreedit(const Preedit &preedit)
{
    m_preedit = preedit;
    m_preeditUnit = preedit.isActive() ? units::unitAt(m_content, preedit.position).start : -1;
    clear();
}

void UnitLayouts::clear()
{
    m_recent.clear();
    m_byStart.clear();
}

std::shared_ptr<const UnitLayout> UnitLayouts::at(qsizetype position)
{
    return of(units::unitAt(m_content, position));
}

std::shared_ptr<const UnitLayout> UnitLayouts::of(const TextContent::Span &unit)
{
    const auto found = m_byStart.constFind(unit.start);
    if (found != m_byStart.constEnd() && (**found)->span == unit) {
        // Splicing moves the node without invalidating iterators, so the one stored in m_byStart
        // still holds.
        m_recent.splice(m_recent.begin(), m_recent, *found);
        return m_recent.front();
    }
    if (found != m_byStart.constEnd()) {
        // Same start but another end: the list node and its key must go together, or the map would
        // keep a dangling iterator.
        m_recent.erase(*found);
        m_byStart.erase(found);
    }
    m_recent.push_front(layOut(unit));
    m_byStart.insert(unit.start, m_recent.begin());
    if (m_recent.size() > Capacity) {
        // The key is read from the node, so it goes before the node does. A caller still holding
        // the layout keeps it alive.
        m_byStart.remove(m_recent.back()->span.start);
        m_recent.pop_back();
    }
    return m_recent.front();
}

std::shared_ptr<const UnitLayout> UnitLayouts::layOut(const TextContent::Span &unit) const
{
    auto result = std::make_shared<UnitLayout>();
    result->span = unit;
    result->endsParagraph = m_content.paragraphAt(unit.start).end == unit.end;
    QTextLayout &layout = result->layout;
    layout.setText(m_content.text().mid(unit.start, unit.length()));
    layout.setFont(m_font);
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(TabStopDistance);
    layout.setTextOption(option);
    if (m_preedit.isActive() && unit.start == m_preeditUnit) {
        result->preeditPosition = int(m_preedit.position - unit.start);
        layout.setPreeditArea(result->preeditPosition, m_preedit.text);
        QList<QTextLayout::FormatRange> formats = m_preedit.formats;
        for (QTextLayout::FormatRange &range : formats)
            range.start += result->preeditPosition;
        layout.setFormats(formats);
    }
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(m_width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    result->height = y;
    return result;
}

} // namespace textbox
