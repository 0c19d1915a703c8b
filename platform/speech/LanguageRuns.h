#pragma once

#include <QStringView>

namespace platform {

// The languages the bilingual reading tells apart: Chinese (Han characters) and the rest
// (Latin letters and every other script, read by the English voice).
enum class TextLanguage { Unknown, Chinese, Other };

struct LanguageRun
{
    qsizetype end = 0;
    TextLanguage language = TextLanguage::Unknown;
};

// The run of one language that starts at from. previous is the language of the text just
// before from (Unknown at the start of a text). Letters decide the language; a number goes with
// the Latin letters it is written against ("A4", "5km"), else with a Han character before it
// ("第3章"), else with a Latin name a space before it ("iOS 18的"), else with a Han character
// after it ("2026年"); opening brackets and quotes (and, with markup, tags) go with what they
// open, and everything else with the run before it. A text without letters reads as Chinese.
LanguageRun languageRunAt(QStringView text, qsizetype from, TextLanguage previous, bool markup);

} // namespace platform
