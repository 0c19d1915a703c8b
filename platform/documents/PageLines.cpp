#include "PageLines.h"

#include <QRegularExpression>
#include <optional>

namespace platform::documents {

namespace {

constexpr int MostRunningLines = 2;
constexpr qsizetype FewestPages = 3;

enum class Edge { Top, Bottom };

// A line with its numbers taken out, so that "Page 3" and "Page 4" look alike.
struct Shape
{
    QString text;
    QList<qint64> numbers;
};

Shape shapeOf(const QString &line)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    Shape shape;
    qsizetype last = 0;
    for (const QRegularExpressionMatch &match : digits.globalMatch(line)) {
        shape.text += QStringView(line).sliced(last, match.capturedStart() - last) + u'#';
        shape.numbers.append(match.capturedView().left(15).toLongLong());
        last = match.capturedEnd();
    }
    shape.text += QStringView(line).sliced(last);
    shape.text = shape.text.simplified();
    return shape;
}

// Whether the edge lines of the pages (page index, line) run through the document: one text,
// each of its numbers either the same on every page or counting with the pages.
bool isRunning(const QList<std::pair<qsizetype, QString>> &lines)
{
    QList<Shape> shapes;
    for (const auto &[page, line] : lines)
        shapes.append(shapeOf(line));
    const Shape &first = shapes.first();
    if (first.text.isEmpty())
        return false;
    for (const Shape &shape : shapes) {
        if (shape.text != first.text)
            return false;
    }
    for (qsizetype n = 0; n < first.numbers.size(); ++n) {
        bool same = true;
        bool counting = true;
        for (qsizetype i = 0; i < shapes.size(); ++i) {
            same = same && shapes[i].numbers[n] == first.numbers[n];
            counting = counting && shapes[i].numbers[n] - lines[i].first == first.numbers[n] - lines[0].first;
        }
        if (!same && !counting)
            return false;
    }
    return true;
}

std::optional<QString> edgeLine(const QStringList &page, Edge edge)
{
    if (page.isEmpty())
        return std::nullopt;
    return edge == Edge::Top ? page.first() : page.last();
}

void dropEdgeLine(QStringList &page, Edge edge)
{
    if (edge == Edge::Top)
        page.removeFirst();
    else
        page.removeLast();
}

// Drops one running line at the edge; false when there is none.
bool dropRunningLine(QList<QStringList> &pages, Edge edge)
{
    // The first page is often a title page without the running lines.
    QList<std::pair<qsizetype, QString>> lines;
    for (qsizetype i = 1; i < pages.size(); ++i) {
        if (const std::optional<QString> line = edgeLine(pages[i], edge))
            lines.append({ i, *line });
    }
    if (lines.size() < FewestPages - 1 || !isRunning(lines))
        return false;
    for (qsizetype i = 1; i < pages.size(); ++i) {
        if (!pages[i].isEmpty())
            dropEdgeLine(pages[i], edge);
    }
    if (const std::optional<QString> line = edgeLine(pages.first(), edge)) {
        lines.prepend({ 0, *line });
        if (isRunning(lines))
            dropEdgeLine(pages.first(), edge);
    }
    return true;
}

// Whether the pages keep their text without the running lines: no page that had text is left
// without, and pages that differed still differ. Pages of one form filled in again and again, or
// of one line each ("Exercise 1" to "Exercise 4"), have nothing else to read: they keep them all.
bool keepsText(const QList<QStringList> &before, const QList<QStringList> &after)
{
    bool differedBefore = false;
    bool differAfter = false;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (!before[i].isEmpty() && after[i].isEmpty())
            return false;
        differedBefore = differedBefore || before[i] != before.first();
        differAfter = differAfter || after[i] != after.first();
    }
    return differAfter || !differedBefore;
}

bool endsInBrokenWord(const QString &text)
{
    return text.size() >= 2 && (text.back() == u'-' || text.back() == QChar(0x2010))
        && text[text.size() - 2].isLetter();
}

} // namespace

void dropRunningLines(QList<QStringList> &pages)
{
    QList<QStringList> dropped = pages;
    for (const Edge edge : { Edge::Top, Edge::Bottom }) {
        for (int n = 0; n < MostRunningLines && dropRunningLine(dropped, edge); ++n) { }
    }
    if (keepsText(pages, dropped))
        pages = std::move(dropped);
}

QString joinPageLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        if (!line.isEmpty() && line.front().isLower() && endsInBrokenWord(text)) {
            text.chop(1);
            text += line;
            continue;
        }
        if (!text.isEmpty())
            text += u'\n';
        text += line;
    }
    return text;
}

} // namespace platform::documents
