#include "EnglishWord.h"

#include <QRegularExpression>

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
        // A full stop between letters joins an abbreviation: "U.S.", "e.g.".
        if (!isWordCharacter(c)
            && !(isJoiner(c) && isWordCharacter(text[i - 1]) && isWordCharacter(text[i + 1]))
            && !(c == u'.' && isLetter(text[i - 1]) && isLetter(text[i + 1])))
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

QStringList lookupForms(QStringView typed)
{
    QString text = typed.toString();
    for (const char16_t apostrophe : { u'\u2018', u'\u2019', u'\u02bc', u'\u2032', u'\uff07' })
        text.replace(apostrophe, u'\'');
    text = text.simplified();
    // What surrounds the word: spaces, quotes, brackets and punctuation, but a full stop after a
    // letter may end an abbreviation ("etc.", "U.S.") and stays for the first try.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && !text[start].isLetterOrNumber())
        ++start;
    while (end > start && !text[end - 1].isLetterOrNumber() && !text[end - 1].isMark()
        && !(text[end - 1] == u'.' && end - 1 > start && text[end - 2].isLetter()))
        --end;
    if (start == end)
        return {};
    QStringList forms { text.sliced(start, end - start) };
    const auto add = [&forms](const QString &form) {
        if (!form.isEmpty() && !forms.contains(form))
            forms.append(form);
    };
    QString word = forms.first();
    while (word.endsWith(u'.'))
        word.chop(1);
    add(word);
    // "U.S.", "e.g.": single letters between full stops.
    static const QRegularExpression dotted(QStringLiteral("^(?:\\p{L}\\.)+\\p{L}$"));
    if (dotted.match(word).hasMatch()) {
        // A selected or spoken abbreviation comes without its last full stop.
        add(word + u'.');
        add(QString(word).remove(u'.'));
    }
    if (word.endsWith(QLatin1String("'s"), Qt::CaseInsensitive) && word.size() > 2)
        add(word.chopped(2));
    return forms;
}

} // namespace reader::english
