#pragma once

#include <optional>
#include <textbox/TextContent.h>

namespace textbox {

// A paragraph is laid out in units of about UnitLength characters, each on lines of its own,
// so the cost of showing or selecting text never grows with the length of its paragraph.
// A unit ends, where it can, after a sentence, else after a space or a Chinese punctuation
// mark, within the last BreakWindow characters before each multiple of UnitLength from the
// paragraph's start. The units depend only on their own paragraph.
namespace units {

inline constexpr qsizetype UnitLength = 4096;
inline constexpr qsizetype BreakWindow = 1024;

// The unit that holds position (0..size()); the end of a paragraph belongs to its last unit.
TextContent::Span unitAt(const TextContent &content, qsizetype position);
// The unit after or before the given one, in text order; none at the ends of the text.
std::optional<TextContent::Span> nextUnit(const TextContent &content, const TextContent::Span &unit);
std::optional<TextContent::Span> previousUnit(const TextContent &content, const TextContent::Span &unit);

} // namespace units
} // namespace textbox
