/*
 * Connects the widget's public calls to the private state behind them and carries out changes of
 * text, cursor and selection. An edit takes one path: replace() or revert() alters content,
 * changed() shifts the mark and reports the range, then edited() renews the layout, scrolls to the
 * cursor and emits the signals. replace() records the edit in the history, while revert() applies
 * one that came from it. setText() exchanges the whole text instead and starts again with an empty
 * history and the cursor at 0. The selection lies between anchor and position, in either order.
 */
#include "TextBoxPrivate.h"

#include <QApplication>
#include <QClipboard>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QThreadPool>
#include <textbox/TextBox.h>

namespace textbox {

TextBox::TextBox(QWidget *parent)
    : QAbstractScrollArea(parent)
    , d(std::make_unique<Private>(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setInputMethodHints(Qt::ImhMultiLine);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this](int value) { d->scrollBarMoved(value); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
        [this](int action) { d->scrollBarAction(action); });
    d->layouts.setFont(font());
    d->layouts.setWidth(d->textWidth());
    d->layoutChanged();
}

TextBox::~TextBox() = default;

void TextBox::setPlainText(const QString &text)
{
    d->setText(TextContent(text));
}

void TextBox::setContent(TextContent content)
{
    d->setText(std::move(content));
}

QString TextBox::toPlainText() const
{
    return d->content.text();
}

qsizetype TextBox::textLength() const
{
    return d->content.size();
}

void TextBox::clear()
{
    setPlainText(QString());
}

void TextBox::insertPlainText(const QString &text)
{
    d->insert(text);
}

qsizetype TextBox::cursorPosition() const
{
    return d->position;
}

qsizetype TextBox::anchorPosition() const
{
    return d->anchor;
}

qsizetype TextBox::selectionStart() const
{
    return d->selectionStart();
}

qsizetype TextBox::selectionEnd() const
{
    return d->selectionEnd();
}

QString TextBox::selectedText() const
{
    return d->content.text().mid(d->selectionStart(), d->selectionEnd() - d->selectionStart());
}

void TextBox::setSelection(qsizetype anchor, qsizetype position)
{
    d->moveCursor(anchor, position);
    d->ensureCursorVisible();
}

void TextBox::setMark(qsizetype start, qsizetype end)
{
    start = std::clamp<qsizetype>(start, 0, d->content.size());
    // Clamping from start on turns a reversed range into an empty one: (8, 3) becomes 8..8.
    end = std::clamp<qsizetype>(end, start, d->content.size());
    // The old range is repainted while it is still known, or its highlight would stay on screen.
    if (d->mark)
        d->repaintRange(d->mark->start, d->mark->end);
    d->mark = TextRange { start, end };
    d->repaintRange(start, end);
}

void TextBox::clearMark()
{
    if (d->mark)
        d->repaintRange(d->mark->start, d->mark->end);
    d->mark.reset();
}

qsizetype TextBox::markStart() const
{
    return d->mark ? d->mark->start : 0;
}

qsizetype TextBox::markEnd() const
{
    return d->mark ? d->mark->end : 0;
}

bool TextBox::hasMark() const
{
    return d->mark.has_value();
}

void TextBox::showMark()
{
    if (d->mark)
        d->ensureVisible(d->mark->start);
}

void TextBox::undo()
{
    if (const std::optional<Edit> edit = d->history.undo())
        d->revert(*edit, true);
}

void TextBox::redo()
{
    if (const std::optional<Edit> edit = d->history.redo())
        d->revert(*edit, false);
}

void TextBox::cut()
{
    if (!d->hasSelection())
        return;
    // Copying comes first because selectedText() reads the selection that the next step removes.
    copy();
    d->removeSelection();
}

void TextBox::copy() const
{
    if (d->hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void TextBox::paste()
{
    // An empty clipboard, or one without text, must stop here: inserting an empty string would
    // delete the selection.
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty())
        d->insert(text);
}

void TextBox::selectAll()
{
    d->moveCursor(0, d->content.size());
}

void TextBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    d->paint(painter, event->rect());
}

void TextBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    d->layouts.setWidth(d->textWidth());
    d->layoutChanged();
}

void TextBox::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        d->layouts.setFont(font());
        d->layoutChanged();
    } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ActivationChange
        || event->type() == QEvent::EnabledChange) {
        viewport()->update();
    }
}

// The view follows its own position, not the scroll bar's arithmetic.
void TextBox::scrollContentsBy(int, int) { }

void TextBox::Private::setText(TextContent text)
{
    const bool hadSelection = hasSelection();
    // Taken before the exchange below, while content.size() is still the old length; the edit
    // describes the whole text as replaced.
    const TextEdit edit { 0, content.size(), text.size() };
    // Freeing a text of tens of megabytes takes tens of milliseconds: the old one is let go
    // beside the window.
    QThreadPool::globalInstance()->start([old = std::exchange(content, std::move(text))] {});
    changed(edit);
    // Old edits hold positions in the old text, so undoing one after this point would alter the
    // wrong place.
    history.clear();
    preedit = {};
    layouts.setPreedit(preedit);
    anchor = position = 0;
    desiredX = -1;
    top = 0;
    layoutChanged();
    restartBlinking();
    Q_EMIT q->textChanged();
    Q_EMIT q->cursorPositionChanged();
    if (hadSelection)
        Q_EMIT q->selectionChanged();
}

// Replaces start..end, leaves the cursor behind the new text and records the change for undo. If
// the edit ends at or before top, the view's first position shifts with the text: with top 100,
// putting 4 characters in place of 10..20 gives 100 + 4 - 10 = 94. If the replaced range reaches
// past top, the view starts at start instead.
void TextBox::Private::replace(qsizetype start, qsizetype end, const QString &text, EditHistory::Kind kind)
{
    const bool hadSelection = hasSelection();
    Edit edit { start, content.text().mid(start, end - start), {} };
    const qsizetype inserted = content.replace(start, end - start, text);
    // Read back from content with the length it reported, so that undo takes out what really went
    // in, should that differ from text.
    edit.inserted = content.text().mid(start, inserted);
    history.record(std::move(edit), kind);
    changed({ start, end - start, inserted });
    // Lines above the change keep their place on screen.
    if (start < top)
        top = end <= top ? top + inserted - (end - start) : start;
    anchor = position = start + inserted;
    edited(hadSelection);
}

void TextBox::Private::insert(const QString &text, EditHistory::Kind kind)
{
    replace(selectionStart(), selectionEnd(), text, kind);
}

void TextBox::Private::removeSelection(EditHistory::Kind kind)
{
    if (hasSelection())
        replace(selectionStart(), selectionEnd(), QString(), kind);
}

void TextBox::Private::moveCursor(qsizetype newAnchor, qsizetype newPosition)
{
    newAnchor = std::clamp<qsizetype>(newAnchor, 0, content.size());
    newPosition = std::clamp<qsizetype>(newPosition, 0, content.size());
    // Sealed before the early return, so even a move that ends where it began closes the run of
    // typing for undo.
    history.seal();
    if (newAnchor == anchor && newPosition == position)
        return;
    // Moving a bare cursor changes no selection; making, altering or dropping one does.
    const bool selectionChanges = hasSelection() || newAnchor != newPosition;
    // Repainted once with the old ends and once with the new, so that both the highlight that goes
    // and the one that comes are drawn.
    repaintRange(selectionStart(), selectionEnd());
    anchor = newAnchor;
    position = newPosition;
    repaintRange(selectionStart(), selectionEnd());
    restartBlinking();
    q->updateMicroFocus();
    Q_EMIT q->cursorPositionChanged();
    if (selectionChanges)
        Q_EMIT q->selectionChanged();
}

// Undoing puts back what the edit removed, selected; redoing makes the edit again.
void TextBox::Private::revert(const Edit &edit, bool undoing)
{
    // With the edit { 5, "ab", "xyz" }, undoing replaces the 3 characters at 5 by "ab" and selects
    // 5..7; redoing puts "xyz" back and leaves the cursor at 8. Nothing is recorded, since the
    // history has already moved its own place.
    const QString &gone = undoing ? edit.inserted : edit.removed;
    const QString &back = undoing ? edit.removed : edit.inserted;
    const bool hadSelection = hasSelection();
    content.replace(edit.position, gone.size(), back);
    changed({ edit.position, gone.size(), back.size() });
    anchor = undoing ? edit.position : edit.position + back.size();
    position = edit.position + back.size();
    // Asked again after the ends are set, because undoing can create a selection where there was
    // none.
    edited(hadSelection || hasSelection());
}

void TextBox::Private::changed(const TextEdit &edit)
{
    // The mark is moved before the signal, so a slot that asks for it gets positions in the new
    // text.
    if (mark)
        mark = rangeAfter(edit, *mark);
    Q_EMIT q->contentsChange(edit.position, edit.removed, edit.added);
}

// After an edit: the view follows the cursor, and the box says what changed.
void TextBox::Private::edited(bool selectionChanged)
{
    desiredX = -1;
    // The layout is renewed before scrolling, since the cursor's line may have moved with the
    // edit.
    layoutChanged();
    ensureCursorVisible();
    restartBlinking();
    q->updateMicroFocus();
    Q_EMIT q->textChanged();
    Q_EMIT q->cursorPositionChanged();
    if (selectionChanged)
        Q_EMIT q->selectionChanged();
}

void TextBox::Private::restartBlinking()
{
    const bool shownBefore = cursorShown;
    cursorShown = q->hasFocus();
    // The flash time covers a whole cycle, shown and hidden, so each phase lasts half: 1000 ms
    // gives a 500 ms timer. With 0 the timer stays off and the focused cursor remains shown.
    const int interval = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (cursorShown && interval > 0)
        blinkTimer.start(interval, q);
    else
        blinkTimer.stop();
    // Without focus a repaint is needed only if the cursor was on screen until now.
    if (shownBefore != cursorShown || cursorShown)
        repaintRange(position, position);
}

} // namespace textbox
