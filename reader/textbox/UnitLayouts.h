#pragma once

#include <QFont>
#include <QHash>
#include <QTextLayout>
#include <list>
#include <memory>
#include <textbox/TextContent.h>

namespace textbox {

// One laid-out unit of the text (see LayoutUnits.h): its lines stacked from y = 0.
struct UnitLayout
{
    TextContent::Span span;
    QTextLayout layout;
    qreal height = 0;
    // Whether the unit is the last of its paragraph: its end is followed by a line break or
    // the end of the text, not by the next unit.
    bool endsParagraph = true;
    // Where the input method's composition is shown in this unit, relative to its start; -1: none.
    int preeditPosition = -1;

    // The layout's position of a text position of this unit (past the composition, when
    // there is one before it), and the text position of a layout position.
    int toLayout(qsizetype position) const;
    qsizetype fromLayout(int position) const;
    // The line that shows a text position of this unit (the last line for its end).
    int lineOf(qsizetype position) const;
};

// The composition an input method shows at the cursor before it commits text.
struct Preedit
{
    qsizetype position = -1;
    QString text;
    // Relative to the start of the composition.
    QList<QTextLayout::FormatRange> formats;
    bool isActive() const { return !text.isEmpty(); }
};

// Lays out the units of a text on demand and keeps the most recently used ones, so that only
// what is shown or looked at is ever laid out.
class UnitLayouts
{
public:
    explicit UnitLayouts(const TextContent &content);

    void setFont(const QFont &font);
    void setWidth(qreal width);
    void setPreedit(const Preedit &preedit);
    // Forgets every layout: the text, width or font changed.
    void clear();

    // The laid-out unit that holds position. The layout stays valid while it is held.
    std::shared_ptr<const UnitLayout> at(qsizetype position);
    std::shared_ptr<const UnitLayout> of(const TextContent::Span &unit);

private:
    std::shared_ptr<const UnitLayout> layOut(const TextContent::Span &unit) const;

    static constexpr int Capacity = 256;
    const TextContent &m_content;
    QFont m_font;
    qreal m_width = 100;
    Preedit m_preedit;
    qsizetype m_preeditUnit = -1;
    // Most recently used first.
    std::list<std::shared_ptr<const UnitLayout>> m_recent;
    QHash<qsizetype, std::list<std::shared_ptr<const UnitLayout>>::iterator> m_byStart;
};

} // namespace textbox
