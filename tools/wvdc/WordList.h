#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace dictionary {

class DictionaryWriter;

// Reads a UTF-8 word list, one "headword<TAB>meaning" a line ("#" starts a comment line; lines
// end in LF, CR LF or CR; a byte-order mark first is skipped), into a writer. Every line that is not stored
// is reported with its number and the reason; a headword that repeats an earlier one (in any case) is not
// stored, as no lookup could reach it. Returns the number of lines not stored.
int compileWordList(const QByteArray &utf8, DictionaryWriter &writer,
    const std::function<void(int line, const QString &message)> &report);

} // namespace dictionary
