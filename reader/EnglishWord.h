#pragma once

#include <QString>
#include <optional>

namespace reader {

// The English word a spoken or selected range of the text holds, as the translation panel looks
// it up.
namespace english {

struct WordSpan
{
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const WordSpan &) const = default;
};

// The one word text[start, end) holds, without the spaces, quotes and punctuation around it: Latin
// letters and digits, joined inside by apostrophes and hyphens, with at least one letter. Nothing
// when the range holds no such word, or more than one.
std::optional<WordSpan> wordIn(QStringView text, qsizetype start, qsizetype end);

// Whether no letter or digit touches the word on either side: a double click or a selection took
// the whole word, not a piece of it.
bool standsAlone(QStringView text, WordSpan word);

// The word as the dictionary spells it: a typographic apostrophe becomes a plain one.
QString lookupForm(QStringView text, WordSpan word);

// The spellings a typed or selected text is looked up in, best first: the text with typographic
// apostrophes made plain, runs of spaces made one, and the spaces, quotes and punctuation around
// it dropped (a quoted "apple," is "apple", "give  up" is "give up"); then, when these differ,
// without the full stops of an abbreviation ("U.S." also as "U.S" and "US", a picked "U.S" as
// "U.S." and "US", "etc." as "etc") and without a possessive "'s" ("reader's" as "reader";
// "teachers'" is "teachers" at once). Empty when the text holds no letter or digit.
QStringList lookupForms(QStringView typed);

} // namespace english
} // namespace reader
