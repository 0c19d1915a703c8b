/*
 * Turns the bytes of a word list into records of a DictionaryWriter in a single pass. nextLine()
 * cuts off one line at a time, and compileWordList() puts it through a chain of checks: UTF-8,
 * tab, empty headword, repeat, and last the writer's own. The first check a line fails reports it
 * and moves on to the next line, so one bad line does not stop the rest.
 */
#include "WordList.h"

#include "DictionaryWriter.h"

#include <QHash>
#include <QStringDecoder>
#include <algorithm>

namespace dictionary {

namespace {

// A line ends at LF, CR LF or a lone CR (as old Mac files have it).
QByteArrayView nextLine(const QByteArray &utf8, qsizetype &from)
{
    const char *begin = utf8.constData() + from;
    const char *end = utf8.constData() + utf8.size();
    const char *stop = std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
    // Steps past the terminator. For "a\r\nb" from becomes 3 and then 5: one past the size of 4,
    // which still ends the caller's loop.
    from = stop - utf8.constData() + 1;
    if (stop != end && *stop == '\r' && stop + 1 != end && stop[1] == '\n')
        ++from;
    // The view points into utf8, so it is good only while that array lives unchanged.
    return QByteArrayView(begin, stop - begin);
}

// A headword as a report shows it: control characters (a NUL would end the message) as \xNN.
QString shown(const QString &headword)
{
    QString text;
    for (const QChar c : headword) {
        // Two hex digits padded with a zero, so U+0001 shows as \x01.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            text += c;
    }
    return text;
}

} // namespace

int compileWordList(const QByteArray &utf8, DictionaryWriter &writer,
    const std::function<void(int line, const QString &message)> &report)
{
    // Lower-cased headword to the line that stored it.
    QHash<QString, int> firstLineOf;
    int notStored = 0;
    int lineNumber = 0;
    // A byte-order mark some editors put first is no part of the first line.
    qsizetype from = utf8.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (from < utf8.size()) {
        const QByteArrayView line = nextLine(utf8, from);
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++lineNumber;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // A fresh decoder for each line keeps one line's error from marking the next. Decoding
        // happens in the conversion to QString, so hasError() can be asked only after it.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(line);
        const auto fail = [&](const QString &why) {
            report(lineNumber, why);
            ++notStored;
        };
        if (decoder.hasError()) {
            fail(QStringLiteral("not stored: the line is not valid UTF-8"));
            continue;
        }
        // The first tab splits the line; later tabs stay in the meaning. Neither part is trimmed.
        const qsizetype tab = text.indexOf(u'\t');
        if (tab < 0) {
            fail(QStringLiteral("not stored: no tab between headword and meaning"));
            continue;
        }
        if (tab == 0) {
            fail(QStringLiteral("not stored: the headword is empty"));
            continue;
        }
        const QString headword = text.left(tab);
        const QString meaning = text.mid(tab + 1);
        const QString key = headword.toLower();
        if (const auto earlier = firstLineOf.constFind(key); earlier != firstLineOf.cend()) {
            fail(QStringLiteral("'%1' not stored: it repeats the headword of line %2")
                     .arg(shown(headword))
                     .arg(*earlier));
            continue;
        }
        const auto problem = writer.add(headword, meaning);
        if (problem != DictionaryWriter::Problem::None) {
            fail(QStringLiteral("'%1' not stored: %2")
                     .arg(shown(headword), DictionaryWriter::describe(problem)));
            continue;
        }
        // Remembered only once stored, so a refused line does not block a later one with the same
        // headword.
        firstLineOf.insert(key, lineNumber);
    }
    return notStored;
}

} // namespace dictionary
