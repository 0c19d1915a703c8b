#include "LanguageRuns.h"

#include "TextChunk.h"

namespace platform {

namespace {
struct CodePoint
{
    char32_t value;
    qsizetype width;
};

CodePoint codePointAt(QStringView text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return { QChar::surrogateToUcs4(c, text.at(i + 1)), 2 };
    return { c.unicode(), 1 };
}

// The code point that ends just before i.
char32_t codePointBefore(QStringView text, qsizetype i)
{
    const QChar c = text.at(i - 1);
    if (c.isLowSurrogate() && i >= 2 && text.at(i - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(i - 2), c);
    return c.unicode();
}

TextLanguage letterLanguage(char32_t c)
{
    if (!QChar::isLetter(c))
        return TextLanguage::Unknown;
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Bopomofo:
        return TextLanguage::Chinese;
    default:
        return TextLanguage::Other;
    }
}

bool isDigit(char32_t c)
{
    return QChar::isDigit(c);
}

bool opensSomething(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Punctuation_Open || category == QChar::Punctuation_InitialQuote;
}

// Separators that stay inside a number: 2.1, 1,000, 12:30, 2026-12-18, 1/2.
bool joinsDigits(QChar c)
{
    return c == u'.' || c == u',' || c == u':' || c == u'/' || c == u'-';
}

// Where the number ending just before end begins.
qsizetype numberStart(QStringView text, qsizetype end, qsizetype from)
{
    qsizetype s = end;
    while (s > from) {
        if (isDigit(text.at(s - 1).unicode()))
            --s;
        else if (s - 1 > from && joinsDigits(text.at(s - 1)) && isDigit(text.at(s - 2).unicode()))
            --s;
        else
            break;
    }
    return s;
}

// The start of the tag that ends just before end, or -1.
qsizetype tagStartBefore(QStringView text, qsizetype end, qsizetype from)
{
    for (qsizetype t = end - 2; t >= from && end - t <= 1024; --t) {
        if (text.at(t) == u'<')
            return markupTagLength(text.mid(t)) == end - t ? t : -1;
        if (text.at(t) == u'>')
            return -1;
    }
    return -1;
}

bool isLatinLetter(char32_t c)
{
    return letterLanguage(c) == TextLanguage::Other;
}

// Spaces and the marks that tie a number to a name before it ("COVID-19", "x86_64", "Windows 11").
bool tiesToName(QChar c)
{
    return c.isSpace() || c == u'-' || c == u'_' || c == u'.' || c == u'/';
}

// Whether the number from start to end (just before a letter of another language, or the text's
// end) is read in Chinese: a number written against Latin letters is read with them ("A4",
// "5km", "3D"), one written after a Han character in Chinese ("第3章"), one after a Latin name
// and a space with that name ("iOS 18的"), and one written before a Han character in Chinese
// ("2026年").
bool numberIsChinese(QStringView text, qsizetype start, qsizetype end)
{
    const char32_t before = start > 0 ? codePointBefore(text, start) : 0;
    const char32_t after = end < text.size() ? codePointAt(text, end).value : 0;
    if (isLatinLetter(before) || isLatinLetter(after))
        return false;
    if (letterLanguage(before) == TextLanguage::Chinese)
        return true;
    qsizetype name = start;
    while (name > 0 && start - name < 3 && tiesToName(text.at(name - 1)))
        --name;
    if (name < start && name > 0 && isLatinLetter(codePointBefore(text, name)))
        return false;
    return letterLanguage(after) == TextLanguage::Chinese;
}

// Where a run of another language that has its first letter at letter begins: the number and
// the opening marks written against that letter go with it.
qsizetype switchBefore(QStringView text, qsizetype from, qsizetype letter, bool markup)
{
    qsizetype q = letter;
    if (q > from && isDigit(text.at(q - 1).unicode())) {
        const qsizetype s = numberStart(text, q, from);
        if (numberIsChinese(text, s, q) == (letterLanguage(codePointAt(text, letter).value) == TextLanguage::Chinese))
            q = s;
    }
    while (q > from) {
        if (opensSomething(codePointBefore(text, q))) {
            --q;
            continue;
        }
        const qsizetype tag = markup && text.at(q - 1) == u'>' ? tagStartBefore(text, q, from) : -1;
        if (tag < 0)
            break;
        q = tag;
    }
    return q;
}
} // namespace

LanguageRun languageRunAt(QStringView text, qsizetype from, TextLanguage previous, bool markup)
{
    TextLanguage language = previous;
    qsizetype i = from;
    while (i < text.size()) {
        if (markup && (text.at(i) == u'<' || text.at(i) == u'&')) {
            // Tags and entities are not words of the text: their letters decide nothing.
            const qsizetype length
                = text.at(i) == u'<' ? markupTagLength(text.mid(i)) : markupEntityLength(text.mid(i));
            if (length > 0) {
                i += length;
                continue;
            }
        }
        const CodePoint c = codePointAt(text, i);
        const TextLanguage letter = letterLanguage(c.value);
        if (letter != TextLanguage::Unknown && letter != language) {
            if (language != TextLanguage::Unknown) {
                const qsizetype start = switchBefore(text, from, i, markup);
                if (start > from)
                    return { start, language };
            }
            language = letter;
        }
        i += c.width;
    }
    return { text.size(), language == TextLanguage::Unknown ? TextLanguage::Chinese : language };
}

} // namespace platform
