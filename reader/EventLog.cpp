#include "EventLog.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace reader {

namespace {
// A document stores a line break as one separator; the log counts it as CR LF.
constexpr qsizetype LineBreakLength = 2;
} // namespace

EventLog::EventLog(QPlainTextEdit *box)
    : m_box(box)
{
    // Undo history would keep every trimmed character alive.
    m_box->document()->setUndoRedoEnabled(false);
}

qsizetype EventLog::length() const
{
    const QTextDocument *doc = m_box->document();
    const qsizetype separators = doc->blockCount() - 1;
    const qsizetype storedCharacters = doc->characterCount() - 1;
    return storedCharacters + separators * (LineBreakLength - 1);
}

QString EventLog::text() const
{
    return m_box->document()->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void EventLog::AppendLog(const QString &first, const QString &second)
{
    if (length() > TrimThreshold)
        trimOldest();

    QTextCursor cursor(m_box->document());
    cursor.movePosition(QTextCursor::End);
    // A break inside the texts (CR LF, CR or LF) becomes a line break of the log.
    cursor.insertText(first + second);
    cursor.insertBlock();
    m_box->setTextCursor(cursor);
    m_box->ensureCursorVisible();
}

void EventLog::trimOldest()
{
    // Walks at most TrimAmount characters' worth of lines, and trimming happens at most once per
    // TrimAmount characters logged, so appending stays constant time on average.
    QTextDocument *doc = m_box->document();
    qsizetype remaining = TrimAmount;
    int cut = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const int textLength = block.length() - 1;
        if (remaining <= textLength || !block.next().isValid()) {
            cut = block.position() + int(std::min<qsizetype>(remaining, textLength));
            break;
        }
        remaining -= textLength;
        if (remaining <= LineBreakLength) {
            // A cut between CR and LF takes the whole break: a lone LF would show as a stray line.
            cut = block.position() + textLength + 1;
            break;
        }
        remaining -= LineBreakLength;
    }
    QTextCursor cursor(doc);
    cursor.setPosition(cut, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

} // namespace reader
