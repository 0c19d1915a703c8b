/*
 * Steps through the lines on screen across unit boundaries, fetching a neighbouring unit's layout
 * only when a step leaves the current one. Each VisualLine shares ownership of its unit, so it
 * stays usable after the cache drops that layout.
 */
#include "VisualLines.h"

#include "LayoutUnits.h"

namespace textbox {

qsizetype VisualLine::start() const
{
    return unit->fromLayout(line().textStart());
}

qsizetype VisualLine::end() const
{
    const QTextLine shown = line();
    // For a wrapped line this equals the start() of the next one, and at() gives that next line
    // for it. A line filled wholly by a composition has equal start and end.
    return unit->fromLayout(shown.textStart() + shown.textLength());
}

VisualLines::VisualLines(const TextContent &content, UnitLayouts &layouts)
    : m_content(content)
    , m_layouts(layouts)
{
}

VisualLine VisualLines::at(qsizetype position) const
{
    std::shared_ptr<const UnitLayout> unit = m_layouts.at(position);
    // The index is taken before the pointer is moved into the result.
    const int index = unit->lineOf(position);
    return { std::move(unit), index };
}

std::optional<VisualLine> VisualLines::next(const VisualLine &line) const
{
    if (!line.isLastOfUnit())
        return VisualLine { line.unit, line.index + 1 };
    const std::optional<TextContent::Span> unit = units::nextUnit(m_content, line.unit->span);
    if (!unit)
        return std::nullopt;
    return VisualLine { m_layouts.of(*unit), 0 };
}

std::optional<VisualLine> VisualLines::previous(const VisualLine &line) const
{
    if (line.index > 0)
        return VisualLine { line.unit, line.index - 1 };
    const std::optional<TextContent::Span> unit = units::previousUnit(m_content, line.unit->span);
    if (!unit)
        return std::nullopt;
    std::shared_ptr<const UnitLayout> layout = m_layouts.of(*unit);
    const int index = layout->layout.lineCount() - 1;
    return VisualLine { std::move(layout), index };
}

VisualLine VisualLines::last() const
{
    std::shared_ptr<const UnitLayout> unit = m_layouts.at(m_content.size());
    const int index = unit->layout.lineCount() - 1;
    return { std::move(unit), index };
}

} // namespace textbox
