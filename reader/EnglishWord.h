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

// The owner of a possessive ("reader's" gives "reader"), else an empty text.
QString possessiveOwner(const QString &word);

} // namespace english
} // namespace reader
