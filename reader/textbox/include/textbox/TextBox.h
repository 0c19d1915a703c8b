#pragma once

#include <QAbstractScrollArea>
#include <memory>

namespace textbox {

class TextContent;

// A plain text box that stays quick with texts of tens of megabytes, also when they have no
// line break at all: it lays out only the lines it shows (see LayoutUnits.h), and hands its text
// out without copying it. Typing, input methods, selection by mouse and keyboard, the clipboard,
// undo and scrolling work as in Qt's own plain text box. Positions are UTF-16 offsets into the
// plain text, in which a line break is one character. Tab moves the focus on; Ctrl+Tab types a
// tab.
class TextBox : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent = nullptr);
    ~TextBox() override;

    // Replaces the whole text; the cursor goes to its start and the undo history is cleared.
    void setPlainText(const QString &text);
    // The same for a text prepared beforehand (on another thread, for a large one).
    void setContent(TextContent content);
    // The text, shared rather than copied: handing it on costs nothing.
    QString toPlainText() const;
    qsizetype textLength() const;
    void clear();
    // Inserts at the cursor in place of the selection, as typing or pasting does.
    void insertPlainText(const QString &text);

    qsizetype cursorPosition() const;
    qsizetype anchorPosition() const;
    qsizetype selectionStart() const;
    qsizetype selectionEnd() const;
    QString selectedText() const;
    // Selects from anchor to position (clamped to the text) and scrolls the cursor into view.
    void setSelection(qsizetype anchor, qsizetype position);

    // A marked range, drawn as a selection is, beside the person's own cursor and selection,
    // which it never moves: the word being spoken. Edits move it with the text around it.
    void setMark(qsizetype start, qsizetype end);
    void clearMark();
    qsizetype markStart() const;
    qsizetype markEnd() const;
    bool hasMark() const;
    // Scrolls the mark into view, the cursor staying where it is.
    void showMark();

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    Q_INVOKABLE QVariant inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const;

public Q_SLOTS:
    void undo();
    void redo();
    void cut();
    void copy() const;
    void paste();
    void selectAll();

Q_SIGNALS:
    // The text changed at position: removed characters gave way to added ones (typing, pasting,
    // undo, or a whole new text).
    void contentsChange(qsizetype position, qsizetype removed, qsizetype added);
    void textChanged();
    void selectionChanged();
    // A person has selected text: with a double click, by dragging or Shift+clicking, or with a
    // key that selects (never the program's setSelection).
    void selectionMade();
    void cursorPositionChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace textbox
