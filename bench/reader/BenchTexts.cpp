/*
 * Builds filler texts by repeating a fixed piece, so equal arguments give equal texts, and finds
 * and clicks the reader window's controls by object name.
 */
#include "BenchTexts.h"

#include "Main.h"

#include <QTest>

namespace bench {

QString englishText(qsizetype size)
{
    const QString paragraph = QStringLiteral(
        "The reader speaks the text in the main box and writes it to a wave file when asked. "
        "Every word is selected while it is spoken, and the events go to the log. "
        "Numbers such as 1,234 and 56.7 percent are read the way a person would read them.\n");
    QString text;
    text.reserve(size + paragraph.size());
    while (text.size() < size)
        text += paragraph;
    // The loop can overshoot by part of a paragraph, so this cut may fall inside a word.
    return text.left(size);
}

QString shapedText(qsizetype size, Shape shape)
{
    const QString piece = shape == Shape::NoSpaces
        ? QStringLiteral("abcdefghijklmnopqrstuvwxyz")
        : QStringLiteral("alpha beta gamma delta epsilon 中文 词语 ");
    constexpr qsizetype ParagraphLength = 500;
    QString text;
    text.reserve(size + piece.size() + 1);
    qsizetype paragraphStart = 0;
    while (text.size() < size) {
        text += piece;
        // Breaks fall only between pieces: 14 pieces of 37 characters make a paragraph of 518.
        if (shape == Shape::Paragraphs && text.size() - paragraphStart >= ParagraphLength) {
            text += QLatin1Char('\n');
            paragraphStart = text.size();
        }
    }
    // Not cut to size: 100 characters without spaces come out as four alphabets, 104.
    return text;
}

const char *shapeName(Shape shape)
{
    switch (shape) {
    case Shape::Paragraphs:
        return "paragraphs";
    case Shape::OneParagraph:
        return "one_paragraph";
    case Shape::NoSpaces:
        return "no_spaces";
    }
    return "";
}

QWidget *control(const reader::Main &window, const char *name)
{
    // Searches nested children too, and gives null when no widget has the name.
    return window.findChild<QWidget *>(QLatin1String(name));
}

void click(const reader::Main &window, const char *name)
{
    QTest::mouseClick(control(window, name), Qt::LeftButton);
}

} // namespace bench
