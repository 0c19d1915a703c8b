#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <map>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace controls {

// The frame's system menu `SysMnu`: items 0 to 8 in their fixed places (5 and 7 separators),
// the host's own items from 9 on.
class SystemMenu
{
public:
    // clicked receives the index of a chosen item, after a checkable item's mark has been left
    // as it was: the handler decides the new mark.
    SystemMenu(QWidget *frame, std::function<void(int)> clicked);

    QMenu *menu() const { return m_menu; }
    // The item of an index, or null.
    QAction *item(int index) const;
    int lastIndex() const;

    // FormMenuAdd: returns the new item's index.
    int add(const QString &caption, bool addSeparator, bool enabled, bool checked, bool visible);
    void modifyAdded(int id, const QString &caption, bool enabled, bool checked, bool visible);
    void removeAdded(int id);
    // Property 0 caption ("-" for a separator), 1 enabled, 2 checked, 3 visible.
    QVariant value(int id, int property) const;

    // MenuCaptions: the texts of items 0 to 4, 6 and 8.
    const QString &caption(int index) const { return m_captions[std::size_t(index)]; }
    void setCaption(int index, const QString &caption);
    void resetCaptions();
    // Writes MenuCaptions into the items (item 6 with its Alt+F4 suffix) and shows item 3 with
    // the minimize button, items 0, 2 and 4 with the maximize button.
    void applyCaptions(bool minButton, bool maxButton);
    void setMaximizedItems(bool maximized);
    void setAlwaysOnTopMark(bool checked);

    // Pops the menu up at a global position with item 6 as its default.
    void popUp(const QPoint &global);

private:
    QAction *addItem(int index, const QString &caption);

    QMenu *m_menu;
    std::function<void(int)> m_clicked;
    std::map<int, QAction *> m_items;
    std::array<QString, 9> m_captions;
};

} // namespace controls
