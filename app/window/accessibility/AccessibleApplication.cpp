/*
 * Puts open context menus after the children that the toolkit's application interface already
 * lists. Counting, looking up and fetching a child each gather the menus afresh from the top-level
 * widgets and place them behind the base children, so an index holds only until a menu opens or
 * closes.
 */
#include "window/accessibility/AccessibleApplication.h"

#include <QApplication>
#include <QMenu>

QList<QMenu *> AccessibleApplication::openMenus() const {
    QList<QMenu *> menus;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *menu = qobject_cast<QMenu *>(widget);
        if (menu == nullptr || !menu->isVisible()) {
            continue;
        }
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(menu);
        if (face != nullptr && face->parent() == this) {
            menus.append(menu);
        }
    }
    return menus;
}

int AccessibleApplication::childCount() const {
    return QAccessibleApplication::childCount() + static_cast<int>(openMenus().size());
}

int AccessibleApplication::indexOfChild(const QAccessibleInterface *child) const {
    const int index = QAccessibleApplication::indexOfChild(child);
    if (index >= 0 || child == nullptr) {
        return index;
    }
    const auto menu = openMenus().indexOf(qobject_cast<QMenu *>(child->object()));
    // With two base children, the second open menu (position 1) gets index 3, which child() turns
    // back into position 1.
    return menu < 0 ? -1 : QAccessibleApplication::childCount() + static_cast<int>(menu);
}

QAccessibleInterface *AccessibleApplication::child(int index) const {
    const int windows = QAccessibleApplication::childCount();
    if (index < windows) {
        return QAccessibleApplication::child(index);
    }
    const QList<QMenu *> menus = openMenus();
    // An index past the last menu gives null, as when a menu closed after the caller counted.
    return index - windows < menus.size()
               ? QAccessible::queryAccessibleInterface(menus.at(index - windows))
               : nullptr;
}
