#include "EnglishWord.h"

namespace reader::english {

namespace {

bool isLetter(QChar c)
{
    return c.isLetter() && c.script() == QChar::Script_Latin;
}

bool isWordCharacter(QChar c)
{
    return isLetter(c) || c.isDigit() || c.isMark();
}

bool isJoiner(QChar c)
{
    return c == u'\'' || c == u'\u2019' || c == u'-';
}

} // namespace

std::optional<WordSpan> wordIn(QStringView text, qsizetype start, qsizetype end)
{
    start = std::clamp<qsizetype>(start, 0, text.size());
    end = std::clamp<qsizetype>(end, start, text.size());
    while (start < end && !isWordCharacter(text[start]))
        ++start;
    while (end > start && !isWordCharacter(text[end - 1]))
        --end;
    bool hasLetter = false;
    for (qsizetype i = start; i < end; ++i) {
        const QChar c = text[i];
        hasLetter = hasLetter || isLetter(c);
        // A joiner stands between two word characters: "o'clock", "well-known", not "a--b".
        if (!isWordCharacter(c)
            && !(isJoiner(c) && isWordCharacter(text[i - 1]) && isWordCharacter(text[i + 1])))
            return std::nullopt;
    }
    if (!hasLetter)
        return std::nullopt;
    return WordSpan { start, end };
}

bool standsAlone(QStringView text, WordSpan word)
{
    return (word.start == 0 || !isWordCharacter(text[word.start - 1]))
        && (word.end == text.size() || !isWordCharacter(text[word.end]));
}

QString lookupForm(QStringView text, WordSpan word)
{
    return text.sliced(word.start, word.end - word.start).toString().replace(u'\u2019', u'\'');
}

QString possessiveOwner(const QString &word)
{
    if (word.size() > 2 && word.endsWith(QLatin1String("'s"), Qt::CaseInsensitive))
        return word.chopped(2);
    return {};
}

} // namespace reader::english
