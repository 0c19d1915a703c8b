#pragma once

#include <QString>

class QWidget;
namespace reader {
class Main;
}

// Texts the reader's benchmarks speak, show and save, and the window's controls by name.
namespace bench {

inline constexpr qsizetype OneMegabyte = 1024 * 1024;

// English paragraphs, cut to size characters.
QString englishText(qsizetype size);

// The shapes of a long text: paragraphs of about 500 characters, one paragraph of words (text
// taken from a document often is), one line without a space.
enum class Shape { Paragraphs, OneParagraph, NoSpaces };
// At least size characters of English and Chinese words in the given shape.
QString shapedText(qsizetype size, Shape shape);
const char *shapeName(Shape shape);

QWidget *control(const reader::Main &window, const char *name);
// A person's click on one of the window's command buttons.
void click(const reader::Main &window, const char *name);

} // namespace bench
