/*
 * Carries text ranges through edits, so that a range keeps to its text while characters before or
 * inside it change.
 */
#include <textbox/TextEdits.h>

namespace textbox {

std::optional<TextRange> rangeAfter(const TextEdit &edit, TextRange range)
{
    const qsizetype removedEnd = edit.position + edit.removed;
    const qsizetype shift = edit.added - edit.removed;
    // A start inside the removed text moves past what replaced it; an end there moves before it.
    const qsizetype start = range.start < edit.position ? range.start
        : range.start >= removedEnd                     ? range.start + shift
                                                        : edit.position + edit.added;
    const qsizetype end = range.end <= edit.position ? range.end
        : range.end >= removedEnd                    ? range.end + shift
                                                     : edit.position;
    // A range whose whole text was removed is gone; one that was empty already survives as an
    // empty range.
    if (end <= start && range.end > range.start)
        return std::nullopt;
    return TextRange { start, std::max(start, end) };
}

std::optional<TextRange> EditTrail::map(TextRange range) const
{
    std::optional<TextRange> mapped = range;
    for (const TextEdit &edit : m_edits) {
        mapped = rangeAfter(edit, *mapped);
        if (!mapped)
            break;
    }
    return mapped;
}

} // namespace textbox
