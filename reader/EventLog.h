#pragma once

#include <QString>

class QPlainTextEdit;

namespace reader {

// The line log kept in a text box. Every line break counts as the two characters CR LF, and
// the oldest text is trimmed in large steps so the log stays bounded.
class EventLog
{
public:
    static constexpr qsizetype TrimThreshold = 64000;
    static constexpr qsizetype TrimAmount = 10240;

    explicit EventLog(QPlainTextEdit *box);

    // Appends first, second and CR LF at the end, after trimming when the text is over the threshold.
    void AppendLog(const QString &first, const QString &second);

    // Length of the log text in characters; constant time, whatever the log holds.
    qsizetype length() const;
    // The log text with CR LF line breaks.
    QString text() const;

private:
    void trimOldest();

    QPlainTextEdit *m_box;
};

} // namespace reader
