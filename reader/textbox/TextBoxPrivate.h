#pragma once

#include <textbox/TextEdits.h>

#include "EditHistory.h"
#include "UnitLayouts.h"
#include "VisualLines.h"

#include <QBasicTimer>
#include <textbox/TextBox.h>
#include <textbox/TextContent.h>
#include <vector>

namespace textbox {

struct TextBox::Private
{
    // A line on screen and its top in the viewport.
    struct Shown
    {
        VisualLine line;
        qreal y = 0;
    };

    // Space around the text, as Qt's text boxes leave it.
    static constexpr qreal Margin = 4;

    explicit Private(TextBox *box);

    TextBox *q;
    TextContent content;
    UnitLayouts layouts { content };
    VisualLines lines { content, layouts };
    EditHistory history;

    qsizetype anchor = 0;
    qsizetype position = 0;
    std::optional<TextRange> mark;
    // The x Up and Down keep while they move through lines of different lengths; negative: none.
    qreal desiredX = -1;

    // The start of the top line shown, and of the top line when the last one is at the bottom
    // (negative: to be worked out).
    qsizetype top = 0;
    qsizetype lastTop = -1;
    std::vector<Shown> shownLines;
    bool settingScrollBar = false;
    qreal wheelLines = 0;

    Preedit preedit;
    int preeditCursor = 0;

    QBasicTimer blinkTimer;
    bool cursorShown = false;
    QBasicTimer autoScrollTimer;
    QPoint mousePoint;
    bool mouseSelecting = false;
    QBasicTimer tripleClickTimer;
    QPoint tripleClickPoint;

    qsizetype selectionStart() const { return std::min(anchor, position); }
    qsizetype selectionEnd() const { return std::max(anchor, position); }
    bool hasSelection() const { return anchor != position; }

    // View (TextBoxView.cpp).
    qreal textWidth() const;
    int viewHeight() const;
    const std::vector<Shown> &shown();
    void layoutChanged();
    void setTop(qsizetype start);
    void scrollByLines(int count);
    qsizetype startAfterLines(qsizetype from, int count);
    qsizetype startOfLastPage();
    void updateScrollBar();
    void scrollBarMoved(int value);
    void scrollBarAction(int action);
    void ensureCursorVisible();
    void ensureVisible(qsizetype at);
    qsizetype hitTest(const QPoint &point);
    // Where the cursor would stand at a position, in the viewport.
    QRectF cursorRect(qsizetype at);
    void repaintRange(qsizetype from, qsizetype to);
    void paint(QPainter &painter, const QRect &clip);

    // Editing (TextBox.cpp).
    void setText(TextContent text);
    void replace(qsizetype start, qsizetype end, const QString &text, EditHistory::Kind kind);
    void insert(const QString &text, EditHistory::Kind kind = EditHistory::Kind::Other);
    void removeSelection(EditHistory::Kind kind = EditHistory::Kind::Other);
    void moveCursor(qsizetype anchor, qsizetype position);
    void revert(const Edit &edit, bool undoing);
    void edited(bool selectionChanged);
    // Moves the mark with an edit and tells the box's owner about it.
    void changed(const TextEdit &edit);
    void restartBlinking();

    // Input (TextBoxInput.cpp).
    bool handleMoveKey(QKeyEvent *event);
    bool handleEditKey(QKeyEvent *event);
    qsizetype verticalMove(qsizetype from, int lines);
    qsizetype lineEndForCursor(const VisualLine &line) const;
    void commitPreedit(QInputMethodEvent *event);
};

} // namespace textbox
