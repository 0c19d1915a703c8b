/*
 * Builds a window frame's popup menu and keeps its actions in a map by index, with items 0 to 8
 * created up front and the host's items after them. Each action reports its index to the clicked
 * callback given at construction. Captions are held separately from the actions, so a change to
 * the stored texts shows once applyCaptions writes them out.
 */
#include "SystemMenu.h"

#include <QAction>
#include <QMenu>

namespace controls {

namespace {

const QString Separator = QStringLiteral("-");
const QString AltF4Suffix = QStringLiteral("            Alt+F4");
const std::array<QString, 9> MenuItemCaptions { QStringLiteral("还原(&R)"), QStringLiteral("移动(&M)"),
    QStringLiteral("总在最前面"), QStringLiteral("最小化(&X)"), QStringLiteral("最大化(&N)"), Separator,
    QStringLiteral("关闭(&C)"), Separator, QStringLiteral("关于本软件") };

} // namespace

SystemMenu::SystemMenu(QWidget *frame, std::function<void(int)> clicked)
    : m_menu(new QMenu(QStringLiteral("Menu"), frame))
    , m_clicked(std::move(clicked))
    , m_captions(MenuItemCaptions)
{
    // The methods below use the results of item(0) to item(8) without a null check, so all nine
    // must exist from here on.
    for (int i = 0; i < int(MenuItemCaptions.size()); ++i)
        addItem(i, MenuItemCaptions[std::size_t(i)]);
}

QAction *SystemMenu::item(int index) const
{
    const auto it = m_items.find(index);
    return it == m_items.end() ? nullptr : it->second;
}

int SystemMenu::lastIndex() const
{
    // The map is never empty here: removeAdded refuses indexes up to 8.
    return m_items.rbegin()->first;
}

QAction *SystemMenu::addItem(int index, const QString &caption)
{
    // A separator carries no text: some styles would draw it beside the line.
    const bool separator = caption == Separator;
    auto *action = new QAction(separator ? QString() : caption, m_menu);
    action->setSeparator(separator);
    m_menu->addAction(action);
    m_items[index] = action;
    // Qt flips a checkable action before it emits triggered. Flipping it back with setChecked
    // emits no second triggered, so the callback runs once per click.
    QObject::connect(action, &QAction::triggered, m_menu, [this, index, action] {
        // The click acts on the check mark as it was; the action must not flip it itself.
        if (action->isCheckable())
            action->setChecked(!action->isChecked());
        m_clicked(index);
    });
    return action;
}

int SystemMenu::add(const QString &caption, bool addSeparator, bool enabled, bool checked, bool visible)
{
    // With 8 as the last index, adding with a separator puts the separator at 9 and the item at
    // 10, and returns 10. Removing the last item makes its index available again.
    int id = lastIndex() + 1;
    if (addSeparator)
        addItem(id++, Separator);
    QAction *action = addItem(id, caption);
    action->setEnabled(enabled);
    action->setCheckable(true);
    action->setChecked(checked);
    action->setVisible(visible);
    return id;
}

void SystemMenu::modifyAdded(int id, const QString &caption, bool enabled, bool checked, bool visible)
{
    QAction *action = item(id);
    if (id <= 8 || !action)
        return;
    // An empty caption keeps the present text; the other three states are written regardless.
    if (!caption.isEmpty())
        action->setText(caption);
    action->setEnabled(enabled);
    action->setCheckable(true);
    action->setChecked(checked);
    action->setVisible(visible);
}

void SystemMenu::removeAdded(int id)
{
    QAction *action = item(id);
    if (id <= 8 || !action)
        return;
    const bool wasLast = id == lastIndex();
    m_items.erase(id);
    delete action;
    if (!wasLast)
        return;
    const auto last = m_items.rbegin();
    // Removing the last item also takes the separator that would be left at the end. With a
    // separator at 9 and an item at 10, removing 10 leaves 8 as the last index.
    if (last->first > 8 && last->second->isSeparator()) {
        delete last->second;
        m_items.erase(last->first);
    }
}

QVariant SystemMenu::value(int id, int property) const
{
    const QAction *action = item(id);
    if (!action)
        return {};
    switch (property) {
    case 0:
        // The action of a separator has an empty text, so the "-" is supplied here.
        return action->isSeparator() ? Separator : action->text();
    case 1:
        return action->isEnabled();
    case 2:
        return action->isChecked();
    case 3:
        return action->isVisible();
    default:
        return {};
    }
}

void SystemMenu::setCaption(int index, const QString &caption)
{
    m_captions[std::size_t(index)] = caption;
    // The suffix goes only into the action. The stored caption stays without it, so applyCaptions
    // does not append it twice.
    item(index)->setText(index == 6 ? caption + AltF4Suffix : caption);
}

// Changes the stored texts only; the actions keep their old ones until applyCaptions runs.
void SystemMenu::resetCaptions()
{
    // Always the Chinese captions: our users read Chinese, whatever the locale says.
    m_captions = MenuItemCaptions;
}

void SystemMenu::applyCaptions(bool minButton, bool maxButton)
{
    for (int i : { 0, 1, 2, 3, 4, 8 })
        item(i)->setText(caption(i));
    item(6)->setText(caption(6) + AltF4Suffix);
    item(3)->setVisible(minButton);
    for (int i : { 4, 0, 2 })
        item(i)->setVisible(maxButton);
}

void SystemMenu::setMaximizedItems(bool maximized)
{
    // Item 0 is the reverse of items 1, 2 and 4: it is usable only while the window is maximized.
    item(0)->setEnabled(maximized);
    for (int i : { 1, 2, 4 })
        item(i)->setEnabled(!maximized);
}

void SystemMenu::setAlwaysOnTopMark(bool checked)
{
    item(2)->setCheckable(true);
    item(2)->setChecked(checked);
}

void SystemMenu::popUp(const QPoint &global)
{
    m_menu->setDefaultAction(item(6));
    // popup returns without waiting for a choice; the choice arrives later through the clicked
    // callback.
    m_menu->popup(global);
}

} // namespace controls
