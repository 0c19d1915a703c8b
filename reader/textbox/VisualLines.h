#pragma once

#include "UnitLayouts.h"

#include <optional>

namespace textbox {

// One line on screen: a line of a laid-out unit.
struct VisualLine
{
    std::shared_ptr<const UnitLayout> unit;
    int index = 0;

    QTextLine line() const { return unit->layout.lineAt(index); }
    // The text positions the line shows, from its first character to the end of its last.
    qsizetype start() const;
    qsizetype end() const;
    qreal height() const { return line().height(); }
    // The line's top within its unit.
    qreal y() const { return line().y(); }
    bool isLastOfUnit() const { return index == unit->layout.lineCount() - 1; }
    bool operator==(const VisualLine &other) const
    {
        return unit->span == other.unit->span && index == other.index;
    }
};

// Walks the lines of a text from any position, laying out only the units it passes.
class VisualLines
{
public:
    VisualLines(const TextContent &content, UnitLayouts &layouts);

    VisualLine at(qsizetype position) const;
    std::optional<VisualLine> next(const VisualLine &line) const;
    std::optional<VisualLine> previous(const VisualLine &line) const;
    VisualLine first() const { return at(0); }
    VisualLine last() const;

private:
    const TextContent &m_content;
    UnitLayouts &m_layouts;
};

} // namespace textbox
