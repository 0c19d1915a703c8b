#include "ReadAlong.h"

#include "EnglishWord.h"

#include <QEvent>
#include <textbox/TextBox.h>

namespace reader {

ReadAlong::ReadAlong(
    textbox::TextBox *text, std::function<bool()> canFollow, std::function<void(const QString &)> show)
    : m_text(text)
    , m_canFollow(std::move(canFollow))
    , m_show(std::move(show))
{
    m_text->viewport()->installEventFilter(this);
}

void ReadAlong::wordSpoken(qsizetype start, qsizetype length)
{
    if (!m_following || !m_canFollow())
        return;
    m_pending = Range { start, start + length };
    m_awaitingPaint = true;
}

void ReadAlong::takeOver()
{
    m_following = false;
    m_pending.reset();
}

void ReadAlong::restart()
{
    m_following = true;
}

bool ReadAlong::eventFilter(QObject *watched, QEvent *event)
{
    // The paint of the text box shows the highlight; the lookup waits behind it in the queue.
    if (event->type() == QEvent::Paint && m_awaitingPaint && watched == m_text->viewport()) {
        m_awaitingPaint = false;
        QMetaObject::invokeMethod(
            this, [this] { showLatestWord(); }, Qt::QueuedConnection);
    }
    return false;
}

void ReadAlong::showLatestWord()
{
    // A newer highlight is still to be painted; its paint brings the lookup back.
    if (m_awaitingPaint)
        return;
    const std::optional<Range> range = std::exchange(m_pending, std::nullopt);
    if (!range || !m_following || !m_canFollow())
        return;
    const QString text = m_text->toPlainText();
    if (const auto word = english::wordIn(text, range->start, range->end))
        m_show(english::lookupForm(text, *word));
}

} // namespace reader
