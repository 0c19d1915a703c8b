#pragma once

#include <textbox/TextContent.h>

namespace textbox {

class UnitLayouts;

// Cursor steps through the text by character and by word, as the text's layout sees them
// (a character is what the cursor can stand before: no step splits a letter from its marks).
namespace moves {

qsizetype nextCharacter(const TextContent &content, UnitLayouts &layouts, qsizetype position);
qsizetype previousCharacter(const TextContent &content, UnitLayouts &layouts, qsizetype position);
qsizetype nextWord(const TextContent &content, UnitLayouts &layouts, qsizetype position);
qsizetype previousWord(const TextContent &content, UnitLayouts &layouts, qsizetype position);
// The code point before position, which Backspace removes (a letter's marks go one by one).
qsizetype previousCodePoint(const TextContent &content, qsizetype position);
// The word (or run of spaces or punctuation) at position, for a double click.
TextContent::Span wordAt(const TextContent &content, qsizetype position);

} // namespace moves
} // namespace textbox
