#include "CursorMoves.h"
#include "TextBoxPrivate.h"

#include <QPainter>
#include <QScrollBar>
#include <QTextCharFormat>
#include <climits>

namespace textbox {

TextBox::Private::Private(TextBox *box)
    : q(box)
{
}

qreal TextBox::Private::textWidth() const
{
    return std::max<qreal>(1, q->viewport()->width() - 2 * Margin);
}

int TextBox::Private::viewHeight() const
{
    return q->viewport()->height();
}

// The lines from the top one down to the bottom of the viewport. The first line of the text
// keeps the margin above it.
const std::vector<TextBox::Private::Shown> &TextBox::Private::shown()
{
    if (!shownLines.empty())
        return shownLines;
    std::optional<VisualLine> line = lines.at(top);
    top = line->start();
    qreal y = top == 0 ? Margin : 0;
    const int height = viewHeight();
    while (line) {
        shownLines.push_back({ *line, y });
        y += line->height();
        if (y >= height)
            break;
        line = lines.next(*line);
    }
    return shownLines;
}

// The text, the width or the font changed: every line may have moved.
void TextBox::Private::layoutChanged()
{
    layouts.clear();
    shownLines.clear();
    lastTop = -1;
    top = std::min(top, startOfLastPage());
    updateScrollBar();
    q->viewport()->update();
}

void TextBox::Private::setTop(qsizetype start)
{
    start = lines.at(std::clamp<qsizetype>(start, 0, startOfLastPage())).start();
    if (start == top)
        return;
    top = start;
    shownLines.clear();
    updateScrollBar();
    q->viewport()->update();
}

void TextBox::Private::scrollByLines(int count)
{
    setTop(startAfterLines(top, count));
}

qsizetype TextBox::Private::startAfterLines(qsizetype from, int count)
{
    VisualLine line = lines.at(from);
    for (; count > 0; --count) {
        const std::optional<VisualLine> next = lines.next(line);
        if (!next)
            break;
        line = *next;
    }
    for (; count < 0; ++count) {
        const std::optional<VisualLine> previous = lines.previous(line);
        if (!previous)
            break;
        line = *previous;
    }
    return line.start();
}

// The top line when the last line of the text sits at the bottom of the viewport.
qsizetype TextBox::Private::startOfLastPage()
{
    if (lastTop >= 0)
        return lastTop;
    VisualLine line = lines.last();
    qreal height = Margin + line.height();
    for (std::optional<VisualLine> previous = lines.previous(line);
         previous && height + previous->height() <= viewHeight(); previous = lines.previous(line)) {
        height += previous->height();
        line = *previous;
    }
    lastTop = line.start();
    return lastTop;
}

// The scroll bar counts characters: its value is the first character shown, so that it can
// reach any part of a text without laying out what lies between.
void TextBox::Private::updateScrollBar()
{
    QScrollBar *bar = q->verticalScrollBar();
    settingScrollBar = true;
    const auto clampToInt = [](qsizetype value) { return int(std::min<qsizetype>(value, INT_MAX)); };
    bar->setRange(0, clampToInt(startOfLastPage()));
    bar->setPageStep(std::max(1, clampToInt(shown().back().line.end() - top)));
    bar->setValue(clampToInt(top));
    settingScrollBar = false;
}

void TextBox::Private::scrollBarMoved(int value)
{
    if (!settingScrollBar)
        setTop(value);
}

// Steps and pages scroll by lines; the slider's own arithmetic would count characters.
void TextBox::Private::scrollBarAction(int action)
{
    const int page = std::max(1, int(shown().size()) - 1);
    int lineCount = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        lineCount = 1;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        lineCount = -1;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        lineCount = page;
        break;
    case QAbstractSlider::SliderPageStepSub:
        lineCount = -page;
        break;
    default:
        return;
    }
    const qsizetype target = std::min(startAfterLines(top, lineCount), startOfLastPage());
    q->verticalScrollBar()->setSliderPosition(int(std::min<qsizetype>(target, INT_MAX)));
}

void TextBox::Private::ensureCursorVisible()
{
    ensureVisible(position);
}

void TextBox::Private::ensureVisible(qsizetype at)
{
    const VisualLine cursorLine = lines.at(at);
    if (cursorLine.start() < top) {
        setTop(cursorLine.start());
        return;
    }
    const std::vector<Shown> &view = shown();
    for (const Shown &line : view) {
        if (line.line == cursorLine) {
            if (line.y + line.line.height() <= viewHeight() || &line == &view.front())
                return;
            break;
        }
    }
    // Below the viewport: the cursor's line becomes the last one shown.
    VisualLine first = cursorLine;
    qreal height = cursorLine.height();
    for (std::optional<VisualLine> previous = lines.previous(first);
         previous && height + previous->height() <= viewHeight(); previous = lines.previous(first)) {
        height += previous->height();
        first = *previous;
    }
    setTop(first.start());
}

qsizetype TextBox::Private::hitTest(const QPoint &point)
{
    const std::vector<Shown> &view = shown();
    const Shown *hit = &view.front();
    for (const Shown &line : view) {
        if (point.y() >= line.y)
            hit = &line;
    }
    const VisualLine &line = hit->line;
    const int at = line.line().xToCursor(point.x() - Margin);
    qsizetype result = line.unit->fromLayout(at);
    // The end of a unit inside a paragraph shows at the start of the next line; a click past the
    // end of this line stays on it, as on any wrapped line.
    if (line.isLastOfUnit() && !line.unit->endsParagraph && result >= line.end())
        result = std::max(line.start(), moves::previousCharacter(content, layouts, result));
    return result;
}

QRectF TextBox::Private::cursorRect(qsizetype at)
{
    const VisualLine cursorLine = lines.at(at);
    qreal y = cursorLine.start() < top ? -cursorLine.height() : viewHeight();
    for (const Shown &line : shown()) {
        if (line.line == cursorLine)
            y = line.y;
    }
    int inLayout = cursorLine.unit->toLayout(at);
    if (preedit.isActive() && at == position)
        inLayout += preeditCursor;
    const qreal x = Margin + cursorLine.line().cursorToX(inLayout);
    return { x, y, 1, cursorLine.height() };
}

// Repaints the lines that show any position from..to.
void TextBox::Private::repaintRange(qsizetype from, qsizetype to)
{
    const int width = q->viewport()->width();
    for (const Shown &line : shown()) {
        if (line.line.start() <= to && from <= line.line.end())
            q->viewport()->update(QRectF(0, line.y, width, line.line.height()).toAlignedRect());
    }
}

void TextBox::Private::paint(QPainter &painter, const QRect &clip)
{
    const QPalette colours = q->palette();
    painter.setPen(colours.color(QPalette::Text));
    QTextCharFormat selected;
    selected.setBackground(colours.brush(QPalette::Highlight));
    selected.setForeground(colours.brush(QPalette::HighlightedText));

    std::optional<VisualLine> cursorLine;
    if (cursorShown)
        cursorLine = lines.at(position);
    const std::vector<Shown> &view = shown();
    for (auto first = view.begin(); first != view.end();) {
        const std::shared_ptr<const UnitLayout> unit = first->line.unit;
        auto end = first;
        while (end != view.end() && end->line.unit == unit)
            ++end;
        const auto &last = *(end - 1);
        const QRectF band = QRectF(0, first->y, clip.right() + 1, last.y + last.line.height() - first->y)
                                .intersected(QRectF(clip));
        if (!band.isEmpty()) {
            QList<QTextLayout::FormatRange> selections;
            const TextContent::Span &span = unit->span;
            const auto select = [&](qsizetype start, qsizetype end) {
                if (start >= end || start > span.end || end <= span.start)
                    return;
                const int from = unit->toLayout(start);
                int to = unit->toLayout(end);
                // The selected line break shows as a little selected space after the line.
                if (unit->endsParagraph && end > span.end)
                    ++to;
                if (to > from)
                    selections.append({ from, to - from, selected });
            };
            // The mark looks like a selection; the person's own selection is drawn over it.
            if (mark)
                select(mark->start, mark->end);
            select(selectionStart(), selectionEnd());
            const QPointF origin(Margin, first->y - first->line.y());
            unit->layout.draw(&painter, origin, selections, band);
            for (auto line = first; cursorLine && line != end; ++line) {
                if (line->line == *cursorLine) {
                    int at = unit->toLayout(position);
                    if (preedit.isActive())
                        at += preeditCursor;
                    unit->layout.drawCursor(&painter, origin, at);
                }
            }
        }
        first = end;
    }
}

} // namespace textbox
