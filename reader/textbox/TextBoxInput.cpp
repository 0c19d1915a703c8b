/*
 * Turns keys, input method events, the mouse and timers into cursor moves and edits. A key press
 * is tried as a move, then as an edit command, then as typed text, and goes to the base class if
 * none fits; event() claims such keys beforehand so that window shortcuts don't take them. Moves
 * end in moveCursor() and edits in replace(), directly or through insert() and removeSelection(),
 * so signals, history and repainting are handled there. Vertical moves share desiredX, the column
 * to return to, where a negative value means none is set. Mouse selection keeps its state between
 * events in mouseSelecting, mousePoint and the timers.
 */
#include "CursorMoves.h"
#include "TextBoxPrivate.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextCharFormat>
#include <utility>

namespace textbox {

namespace {

enum class Move {
    NextCharacter,
    PreviousCharacter,
    NextWord,
    PreviousWord,
    NextLine,
    PreviousLine,
    LineStart,
    LineEnd,
    ParagraphStart,
    ParagraphEnd,
    TextStart,
    TextEnd,
    NextPage,
    PreviousPage,
};

// Ties a standard shortcut to a move. With select the anchor stays and the selection grows or
// shrinks; without it the anchor goes along with the cursor.
struct MoveKey
{
    QKeySequence::StandardKey key;
    Move move;
    bool select;
};

constexpr MoveKey MoveKeys[] = {
    { QKeySequence::MoveToNextChar, Move::NextCharacter, false },
    { QKeySequence::MoveToPreviousChar, Move::PreviousCharacter, false },
    { QKeySequence::MoveToNextWord, Move::NextWord, false },
    { QKeySequence::MoveToPreviousWord, Move::PreviousWord, false },
    { QKeySequence::MoveToNextLine, Move::NextLine, false },
    { QKeySequence::MoveToPreviousLine, Move::PreviousLine, false },
    { QKeySequence::MoveToStartOfLine, Move::LineStart, false },
    { QKeySequence::MoveToEndOfLine, Move::LineEnd, false },
    { QKeySequence::MoveToStartOfBlock, Move::ParagraphStart, false },
    { QKeySequence::MoveToEndOfBlock, Move::ParagraphEnd, false },
    { QKeySequence::MoveToStartOfDocument, Move::TextStart, false },
    { QKeySequence::MoveToEndOfDocument, Move::TextEnd, false },
    { QKeySequence::MoveToNextPage, Move::NextPage, false },
    { QKeySequence::MoveToPreviousPage, Move::PreviousPage, false },
    { QKeySequence::SelectNextChar, Move::NextCharacter, true },
    { QKeySequence::SelectPreviousChar, Move::PreviousCharacter, true },
    { QKeySequence::SelectNextWord, Move::NextWord, true },
    { QKeySequence::SelectPreviousWord, Move::PreviousWord, true },
    { QKeySequence::SelectNextLine, Move::NextLine, true },
    { QKeySequence::SelectPreviousLine, Move::PreviousLine, true },
    { QKeySequence::SelectStartOfLine, Move::LineStart, true },
    { QKeySequence::SelectEndOfLine, Move::LineEnd, true },
    { QKeySequence::SelectStartOfBlock, Move::ParagraphStart, true },
    { QKeySequence::SelectEndOfBlock, Move::ParagraphEnd, true },
    { QKeySequence::SelectStartOfDocument, Move::TextStart, true },
    { QKeySequence::SelectEndOfDocument, Move::TextEnd, true },
    { QKeySequence::SelectNextPage, Move::NextPage, true },
    { QKeySequence::SelectPreviousPage, Move::PreviousPage, true },
};

// Shortcuts handleEditKey() acts on, listed for isEditingKey(). A command added there needs an
// entry here too, or a window shortcut with the same keys would win. Backspace is missing because
// isBackspace() covers it.
constexpr QKeySequence::StandardKey EditKeys[] = {
    QKeySequence::Undo,
    QKeySequence::Redo,
    QKeySequence::Cut,
    QKeySequence::Copy,
    QKeySequence::Paste,
    QKeySequence::SelectAll,
    QKeySequence::Delete,
    QKeySequence::DeleteStartOfWord,
    QKeySequence::DeleteEndOfWord,
    QKeySequence::DeleteEndOfLine,
    QKeySequence::InsertParagraphSeparator,
    QKeySequence::InsertLineSeparator,
};

bool isBackspace(const QKeyEvent *event)
{
    // Shift is let through, so Shift+Backspace deletes like Backspace. Other modifiers are
    // refused, which leaves Ctrl+Backspace to be matched as a word deletion.
    return event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier);
}

// Text a key types: printable, or a tab; not a shortcut with Ctrl.
bool typesText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty() || (!text.front().isPrint() && text.front() != u'\t'))
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // AltGr can arrive as Ctrl+Alt, so Ctrl together with Alt still types, as for "@" on a German
    // keyboard, while Ctrl alone does not.
    return !(modifiers & Qt::ControlModifier) || (modifiers & Qt::AltModifier);
}

bool isEditingKey(QKeyEvent *event)
{
    if (typesText(event) || isBackspace(event))
        return true;
    for (const MoveKey &key : MoveKeys) {
        if (event->matches(key.key))
            return true;
    }
    for (QKeySequence::StandardKey key : EditKeys) {
        if (event->matches(key))
            return true;
    }
    return false;
}

} // namespace

// Gives the last place on the line where the cursor still belongs to it. A wrapped line over
// 10..20 gives 19, since 20 is the start of the next one; the last line of a paragraph gives 20.
// The last line of a unit counts as wrapped if the paragraph goes on in another unit. An empty
// line gives its start.
qsizetype TextBox::Private::lineEndForCursor(const VisualLine &line) const
{
    const qsizetype end = line.end();
    // On a line that wraps, the end is the start of the next line; the cursor stays before it.
    if (line.isLastOfUnit() && line.unit->endsParagraph)
        return end;
    return std::max(line.start(), end - 1);
}

// Finds the position count lines below from, or above it for a negative count, close to the column
// desiredX. The first of several moves stores that column and later ones reuse it, so passing
// through a short line doesn't pull the cursor to the left for good. Running out of lines gives
// the end or the start of the text.
qsizetype TextBox::Private::verticalMove(qsizetype from, int count)
{
    VisualLine line = lines.at(from);
    if (desiredX < 0)
        desiredX = line.line().cursorToX(line.unit->toLayout(from));
    for (; count > 0; --count) {
        const std::optional<VisualLine> next = lines.next(line);
        if (!next)
            return content.size();
        line = *next;
    }
    for (; count < 0; ++count) {
        const std::optional<VisualLine> previous = lines.previous(line);
        if (!previous)
            return 0;
        line = *previous;
    }
    const qsizetype at = line.unit->fromLayout(line.line().xToCursor(desiredX));
    // Right of a wrapped line's text the hit would be its end, which is already the next line, so
    // the result is held back to this line.
    return std::min(at, lineEndForCursor(line));
}

bool TextBox::Private::handleMoveKey(QKeyEvent *event)
{
    const MoveKey *found = nullptr;
    for (const MoveKey &key : MoveKeys) {
        if (event->matches(key.key)) {
            found = &key;
            break;
        }
    }
    if (!found)
        return false;
    // One line less than the view shows, so a line of the old page remains in sight: 20 lines give
    // 19. The lower bound keeps a very low view moving.
    const int page = std::max(1, int(shown().size()) - 1);
    // The column is dropped for every move, and only the vertical ones below put it back.
    const qreal keptX = desiredX;
    desiredX = -1;
    qsizetype target = position;
    // Without Shift an arrow key first drops the selection at its side.
    if (hasSelection() && !found->select && found->move == Move::NextCharacter)
        target = selectionEnd();
    else if (hasSelection() && !found->select && found->move == Move::PreviousCharacter)
        target = selectionStart();
    else {
        switch (found->move) {
        case Move::NextCharacter:
            target = moves::nextCharacter(content, layouts, position);
            break;
        case Move::PreviousCharacter:
            target = moves::previousCharacter(content, layouts, position);
            break;
        case Move::NextWord:
            target = moves::nextWord(content, layouts, position);
            break;
        case Move::PreviousWord:
            target = moves::previousWord(content, layouts, position);
            break;
        case Move::NextLine:
        case Move::PreviousLine:
        case Move::NextPage:
        case Move::PreviousPage: {
            const bool down = found->move == Move::NextLine || found->move == Move::NextPage;
            const bool byPage = found->move == Move::NextPage || found->move == Move::PreviousPage;
            // A negative count means up: with a page of 19, page up gives -19. The view is
            // scrolled by the same count, so the cursor stays at about the same height in it.
            const int count = (byPage ? page : 1) * (down ? 1 : -1);
            desiredX = keptX;
            target = verticalMove(position, count);
            if (byPage)
                scrollByLines(count);
            break;
        }
        case Move::LineStart:
            target = lines.at(position).start();
            break;
        case Move::LineEnd:
            target = lineEndForCursor(lines.at(position));
            break;
        case Move::ParagraphStart:
            target = content.paragraphAt(position).start;
            break;
        case Move::ParagraphEnd:
            target = content.paragraphAt(position).end;
            break;
        case Move::TextStart:
            target = 0;
            break;
        case Move::TextEnd:
            target = content.size();
            break;
        }
    }
    // Holds the column verticalMove() may just have set. moveCursor() emits signals, and a slot
    // that changes the text would reset it.
    const qreal x = desiredX;
    moveCursor(found->select ? anchor : target, target);
    desiredX = x;
    ensureCursorVisible();
    if (found->select && hasSelection())
        Q_EMIT q->selectionMade();
    return true;
}

// Carries out an edit command and tells whether the key was one. A command with nothing to do,
// such as Backspace at the start of the text, still counts as handled and is not passed on.
bool TextBox::Private::handleEditKey(QKeyEvent *event)
{
    using Kind = EditHistory::Kind;
    // A selection is removed in place of the stretch up to the target. If the target is the cursor
    // itself, as at the ends of the text, nothing is replaced and no empty edit enters the
    // history.
    const auto removeTo = [this](qsizetype to, Kind kind) {
        if (hasSelection())
            removeSelection(kind);
        else if (to != position)
            replace(std::min(position, to), std::max(position, to), QString(), kind);
    };
    // Backspace takes one code point, so a mark goes before its letter, while Delete takes the
    // letter with its marks. Both use Kind::Deleting, so repeated presses can merge into one undo
    // step; word and line deletions use Kind::Other and stay separate.
    if (isBackspace(event))
        removeTo(moves::previousCodePoint(content, position), Kind::Deleting);
    else if (event->matches(QKeySequence::Delete))
        removeTo(moves::nextCharacter(content, layouts, position), Kind::Deleting);
    else if (event->matches(QKeySequence::DeleteStartOfWord))
        removeTo(moves::previousWord(content, layouts, position), Kind::Other);
    else if (event->matches(QKeySequence::DeleteEndOfWord))
        removeTo(moves::nextWord(content, layouts, position), Kind::Other);
    else if (event->matches(QKeySequence::DeleteEndOfLine))
        removeTo(lineEndForCursor(lines.at(position)), Kind::Other);
    else if (event->matches(QKeySequence::InsertParagraphSeparator)
        || event->matches(QKeySequence::InsertLineSeparator))
        insert(QStringLiteral("\n"));
    else if (event->matches(QKeySequence::Undo))
        q->undo();
    else if (event->matches(QKeySequence::Redo))
        q->redo();
    else if (event->matches(QKeySequence::Cut))
        q->cut();
    else if (event->matches(QKeySequence::Copy))
        q->copy();
    else if (event->matches(QKeySequence::Paste))
        q->paste();
    else if (event->matches(QKeySequence::SelectAll))
        q->selectAll();
    else
        return false;
    return true;
}

bool TextBox::event(QEvent *event)
{
    // Editing keys are the box's own, not shortcuts of the window.
    if (event->type() == QEvent::ShortcutOverride && isEditingKey(static_cast<QKeyEvent *>(event))) {
        // Accepting a ShortcutOverride makes Qt send the key here as an ordinary key press instead
        // of triggering a shortcut.
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    // These come before typed text, so a key that matches a move or a command is not inserted as
    // well.
    if (d->handleMoveKey(event) || d->handleEditKey(event)) {
        event->accept();
        return;
    }
    if (typesText(event)) {
        d->insert(event->text(), EditHistory::Kind::Typing);
        event->accept();
        return;
    }
    // typesText() refuses Ctrl, so this tab has to be inserted explicitly. As Kind::Typing it can
    // join the characters typed before it into one undo step.
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        d->insert(QStringLiteral("\t"), EditHistory::Kind::Typing);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Tab and Shift+Tab move the focus on, as in every other control of the window; Ctrl+Tab types
// a tab (see keyPressEvent).
bool TextBox::focusNextPrevChild(bool next)
{
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    // Positions in the event count from the start of the text the box reported around the cursor.
    const qsizetype base = d->lines.at(d->position).unit->span.start;
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        // The selection goes first, so the committed text takes its place. Sharing Kind::Typing
        // lets both become one undo step: removing "abc" at 5 leaves an entry with nothing
        // inserted, and text committed at 5 + 0 is added to it.
        d->removeSelection(EditHistory::Kind::Typing);
        // The replacement counts from the cursor and may begin before it: at 10, a start of -3 and
        // a length of 3 replace 7..10. Clamping keeps the range inside the text.
        const qsizetype from
            = std::clamp<qsizetype>(d->position + event->replacementStart(), 0, d->content.size());
        const qsizetype to
            = std::clamp<qsizetype>(from + event->replacementLength(), from, d->content.size());
        d->replace(from, to, event->commitString(), EditHistory::Kind::Typing);
    }
    Preedit preedit;
    // Read after the commit, so the composed text stands behind what was just inserted.
    preedit.position = d->position;
    preedit.text = event->preeditString();
    // Without a cursor attribute the cursor stands at the end of the composed text.
    int cursor = int(preedit.text.size());
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                preedit.formats.append({ attribute.start, attribute.length, format });
        } else if (attribute.type == QInputMethodEvent::Cursor) {
            cursor = attribute.start;
        } else if (attribute.type == QInputMethodEvent::Selection && preedit.text.isEmpty()) {
            // A selection request is followed only when nothing is being composed. It moves the
            // real cursor, so the preedit position is taken again.
            d->moveCursor(base + attribute.start, base + attribute.start + attribute.length);
            preedit.position = d->position;
        }
    }
    d->preedit = preedit;
    // The attribute's value comes from the input method, so it is held within the composed text, 0
    // when that is empty.
    d->preeditCursor = std::clamp(cursor, 0, int(preedit.text.size()));
    // The layouts get the composed text before layoutChanged(), as it takes up room on the lines
    // though it is not part of content.
    d->layouts.setPreedit(preedit);
    d->layoutChanged();
    d->ensureCursorVisible();
    updateMicroFocus();
    event->accept();
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return inputMethodQuery(query, QVariant());
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const
{
    Q_UNUSED(argument);
    // The input method sees the unit around the cursor: enough context, and never megabytes.
    const TextContent::Span unit = d->lines.at(d->position).unit->span;
    const QString &text = d->content.text();
    // Turns a text position into one within the unit. Positions outside it give its nearest edge:
    // with the unit 4000..8000, an anchor at 3000 gives 0 and one at 9000 gives 4000.
    const auto local = [&unit](qsizetype position) {
        return int(std::clamp(position, unit.start, unit.end) - unit.start);
    };
    switch (query) {
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImCursorRectangle:
        return d->cursorRect(d->position).translated(viewport()->pos());
    case Qt::ImAnchorRectangle:
        return d->cursorRect(d->anchor).translated(viewport()->pos());
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return local(d->position);
    case Qt::ImAnchorPosition:
        return local(d->anchor);
    // Counts from the start of the whole text, unlike the cursor and anchor positions above.
    case Qt::ImAbsolutePosition:
        return d->position;
    case Qt::ImSurroundingText:
        return text.mid(unit.start, unit.length());
    case Qt::ImTextBeforeCursor:
        return text.mid(unit.start, d->position - unit.start);
    case Qt::ImTextAfterCursor:
        return text.mid(d->position, unit.end - d->position);
    case Qt::ImCurrentSelection:
        // A selection that leaves the unit is reported as empty, so selecting everything never
        // hands over the whole of a long text.
        return d->selectionStart() >= unit.start && d->selectionEnd() <= unit.end ? selectedText()
                                                                                  : QString();
    case Qt::ImMaximumTextLength:
        return QVariant();
    case Qt::ImHints:
        return int(inputMethodHints());
    case Qt::ImReadOnly:
        return false;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void TextBox::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        const qsizetype at = d->hitTest(point);
        // The cursor is set to the click first. This drops the selection, so the pasted text is
        // added there and replaces nothing.
        d->moveCursor(at, at);
        const QString text = QGuiApplication::clipboard()->text(QClipboard::Selection);
        if (!text.isEmpty())
            d->insert(text);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // A click starts a new column for later vertical moves.
    d->desiredX = -1;
    // The timer runs only after a double click, and the point must be near that click; otherwise
    // the press is an ordinary one.
    if (d->tripleClickTimer.isActive()
        && (point - d->tripleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
        // A third click selects the paragraph with its line break.
        const TextContent::Span paragraph = d->content.paragraphAt(d->position);
        // Adding 1 takes in the line break: a paragraph 10..20 selects 10..21. The last paragraph
        // has none, so the end is held to the text's size.
        d->moveCursor(paragraph.start, std::min(paragraph.end + 1, d->content.size()));
        d->tripleClickTimer.stop();
        return;
    }
    const qsizetype at = d->hitTest(point);
    // Shift keeps the old anchor and extends the selection to the click.
    d->moveCursor(event->modifiers() & Qt::ShiftModifier ? d->anchor : at, at);
    d->mouseSelecting = true;
    d->mousePoint = point;
}

void TextBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!d->mouseSelecting || !(event->buttons() & Qt::LeftButton))
        return;
    // Stored for timerEvent(), which goes on selecting towards this point while the mouse rests
    // outside the view.
    d->mousePoint = event->position().toPoint();
    d->moveCursor(d->anchor, d->hitTest(d->mousePoint));
    // Above or below the text the view scrolls on its own while the button is held.
    if (d->mousePoint.y() < 0 || d->mousePoint.y() >= viewport()->height())
        d->autoScrollTimer.start(50, this);
    else
        d->autoScrollTimer.stop();
}

void TextBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Cleared on release, and its old value decides on the signal: after a double click it is
    // already false, so selectionMade() is not emitted a second time for the same word.
    const bool selecting = std::exchange(d->mouseSelecting, false);
    d->autoScrollTimer.stop();
    QClipboard *clipboard = QGuiApplication::clipboard();
    // On platforms with a separate selection clipboard, selected text can be pasted by middle
    // click without an explicit copy.
    if (d->hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
    if (selecting && d->hasSelection())
        Q_EMIT selectionMade();
}

void TextBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const TextContent::Span word = moves::wordAt(d->content, d->hitTest(point));
    d->moveCursor(word.start, word.end);
    // Moving the mouse after a double click must not extend the selection from the word, so
    // dragging is off until the next press.
    d->mouseSelecting = false;
    d->tripleClickPoint = point;
    d->tripleClickTimer.start(QApplication::doubleClickInterval(), this);
    if (d->hasSelection())
        Q_EMIT selectionMade();
}

void TextBox::wheelEvent(QWheelEvent *event)
{
    // A common wheel step reports 120, and finer devices report less. The fraction is kept for the
    // next event: with 3 lines a step, a delta of 30 adds 0.75, so the first event scrolls nothing
    // and the second reaches 1.5, scrolls one line and keeps 0.5.
    d->wheelLines += event->angleDelta().y() / 120.0 * QApplication::wheelScrollLines();
    const int count = int(d->wheelLines);
    d->wheelLines -= count;
    // Turning the wheel away from the user gives a positive delta and moves the view up, hence the
    // sign.
    d->scrollByLines(-count);
    event->accept();
}

void TextBox::contextMenuEvent(QContextMenuEvent *event)
{
    // Qt's own captions and shortcuts, in the user's language.
    const auto caption
        = [](const char *text) { return QCoreApplication::translate("QWidgetTextControl", text); };
    QMenu menu(this);
    const auto add = [&](const char *text, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QAction *action = menu.addAction(caption(text), this, slot);
        action->setShortcut(key);
        action->setEnabled(enabled);
    };
    // The entries' states are worked out once, as the menu opens.
    const bool selection = d->hasSelection();
    add("&Undo", QKeySequence::Undo, d->history.canUndo(), &TextBox::undo);
    add("&Redo", QKeySequence::Redo, d->history.canRedo(), &TextBox::redo);
    menu.addSeparator();
    add("Cu&t", QKeySequence::Cut, selection, &TextBox::cut);
    add("&Copy", QKeySequence::Copy, selection, &TextBox::copy);
    add("&Paste", QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(), &TextBox::paste);
    add("Delete", QKeySequence::UnknownKey, selection, [this] { d->removeSelection(); });
    menu.addSeparator();
    add("Select All", QKeySequence::SelectAll, d->content.size() > 0, &TextBox::selectAll);
    // Blocks until the menu closes, which lets the menu live on the stack.
    menu.exec(event->globalPos());
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    d->restartBlinking();
}

void TextBox::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // restartBlinking() asks hasFocus(), which is false by now, so it stops the timer and takes
    // the cursor off the screen.
    d->restartBlinking();
}

void TextBox::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == d->blinkTimer.timerId()) {
        d->cursorShown = !d->cursorShown;
        d->repaintRange(d->position, d->position);
    } else if (event->timerId() == d->autoScrollTimer.timerId()) {
        // Scrolling comes before the hit test, so the same mouse point now falls on newly shown
        // text and the selection grows line by line.
        d->scrollByLines(d->mousePoint.y() < 0 ? -1 : 1);
        d->moveCursor(d->anchor, d->hitTest(d->mousePoint));
    } else if (event->timerId() == d->tripleClickTimer.timerId()) {
        // These timers repeat, so this one is stopped by hand; from here on a press no longer
        // counts as the third click.
        d->tripleClickTimer.stop();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

} // namespace textbox
