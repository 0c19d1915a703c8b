#pragma once

#include <QWidget>

class QComboBox;

namespace reader {

// Stand-in for the skinned combo box, with its list semantics: AddItem selects the entry it
// adds, the shown text starts as "0", and Change is raised whenever the shown text changes and
// once more at the end of AddItem. Only the look differs from the skinned control.
class XPCombo : public QWidget
{
    Q_OBJECT

public:
    explicit XPCombo(QWidget *parent = nullptr);

    // Adds an entry at the end (an empty item adds nothing) and selects the entry added last.
    void AddItem(const QString &item);

    int ListIndex() const;
    // -1 clears the selection and keeps the text; throws std::out_of_range outside -1..ListCount()-1.
    void setListIndex(int index);
    int ListCount() const;
    QString List(int index) const;

    QString Text() const { return m_text; }

    bool Locked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }

Q_SIGNALS:
    void Change();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setText(const QString &text);

    QComboBox *m_itemList;
    QString m_text = QStringLiteral("0");
    int m_lastIndex = -1;
    bool m_locked = false;
};

} // namespace reader
