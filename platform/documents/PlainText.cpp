#include "PlainText.h"

#include "DocumentError.h"

namespace platform::documents {

void checkTextLength(qint64 length, qint64 more, qint64 limit)
{
    if (more > limit - length)
        throw DocumentError(
            QStringLiteral("The document's text is too large to show: more than %1 characters.").arg(limit));
}

void PlainText::makeRoom(qint64 more)
{
    // The pending break joins the length, not more: a hostile count may be as large as qint64 goes.
    checkTextLength(m_text.size() + (m_lineEnded ? 1 : 0), more, m_limit);
    if (std::exchange(m_lineEnded, false))
        m_text += u'\n';
}

void PlainText::append(QStringView text)
{
    makeRoom(text.size());
    m_text += text;
}

void PlainText::append(QChar c, qint64 count)
{
    makeRoom(count);
    m_text += QString(count, c);
}

void PlainText::endLine()
{
    makeRoom(0);
    m_lineEnded = true;
}

void PlainText::appendPart(QStringView part)
{
    if (part.trimmed().isEmpty())
        return;
    m_lineEnded = false;
    if (!m_text.isEmpty())
        append(u"\n\n");
    append(part);
}

} // namespace platform::documents
