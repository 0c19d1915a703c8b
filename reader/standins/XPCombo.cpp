/*
 * Wraps a child QComboBox and keeps the shown text apart from the list's selection. A user's
 * choice, an added item and an index of 0 or more hand their text to setText, which raises Change
 * only when it differs.
 */
#include "XPCombo.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <stdexcept>

namespace reader {

XPCombo::XPCombo(QWidget *parent)
    : QWidget(parent)
    , m_itemList(new QComboBox(this))
{
    // A choice in the list is copied into the shown text, which raises Change when it differs.
    connect(
        m_itemList, &QComboBox::activated, this, [this](int index) { setText(m_itemList->itemText(index)); });
}

// On a new combo, AddItem("12") raises Change twice, once as "0" becomes "12" and once at the end;
// AddItem("0") raises it once.
void XPCombo::AddItem(const QString &item)
{
    if (!item.isEmpty()) {
        const QSignalBlocker blocker(m_itemList);
        m_itemList->addItem(item);
        m_lastIndex = m_itemList->count() - 1;
    }
    {
        const QSignalBlocker blocker(m_itemList);
        m_itemList->setCurrentIndex(m_lastIndex);
    }
    if (m_lastIndex >= 0)
        setText(m_itemList->itemText(m_lastIndex));
    Q_EMIT Change();
}

void XPCombo::resizeEvent(QResizeEvent *event)
{
    // No layout manages the list, so it has to follow the widget's size here.
    m_itemList->setGeometry(rect());
    QWidget::resizeEvent(event);
}

int XPCombo::ListIndex() const
{
    return m_itemList->currentIndex();
}

void XPCombo::setListIndex(int index)
{
    if (index < -1 || index >= m_itemList->count())
        throw std::out_of_range("Invalid property value");
    {
        const QSignalBlocker blocker(m_itemList);
        m_itemList->setCurrentIndex(index);
    }
    if (index >= 0)
        setText(m_itemList->itemText(index));
}

int XPCombo::ListCount() const
{
    return m_itemList->count();
}

QString XPCombo::List(int index) const
{
    return m_itemList->itemText(index);
}

void XPCombo::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT Change();
}

} // namespace reader
