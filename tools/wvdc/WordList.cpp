#include "WordList.h"

#include "DictionaryWriter.h"

#include <QHash>
#include <QStringDecoder>

namespace dictionary {

int compileWordList(const QByteArray &utf8, DictionaryWriter &writer,
    const std::function<void(int line, const QString &message)> &report)
{
    QHash<QString, int> firstLineOf;
    int notStored = 0;
    int lineNumber = 0;
    for (qsizetype from = 0; from < utf8.size();) {
        qsizetype to = utf8.indexOf('\n', from);
        if (to < 0)
            to = utf8.size();
        QByteArrayView line(utf8.constData() + from, to - from);
        from = to + 1;
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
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
        const qsizetype tab = text.indexOf(u'\t');
        if (tab < 0) {
            fail(QStringLiteral("not stored: no tab between headword and meaning"));
            continue;
        }
        const QString headword = text.left(tab);
        const QString meaning = text.mid(tab + 1);
        const QString key = headword.toLower();
        if (const auto earlier = firstLineOf.constFind(key); earlier != firstLineOf.cend()) {
            fail(QStringLiteral("'%1' not stored: it repeats the headword of line %2")
                     .arg(headword)
                     .arg(*earlier));
            continue;
        }
        const auto problem = writer.add(headword, meaning);
        if (problem != DictionaryWriter::Problem::None) {
            fail(QStringLiteral("'%1' not stored: %2").arg(headword, DictionaryWriter::describe(problem)));
            continue;
        }
        firstLineOf.insert(key, lineNumber);
    }
    return notStored;
}

} // namespace dictionary
