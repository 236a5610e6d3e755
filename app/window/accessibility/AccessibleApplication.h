// The application as assistive technology meets it: its windows, and the
// context menu while it is open. The toolkit leaves every pop-up out of the
// application's children, although a context menu names the application as
// its parent; a screen reader walking the tree would then never find it.
#pragma once

#include <QAccessibleApplication>
#include <QList>

class QMenu;

class AccessibleApplication : public QAccessibleApplication {
public:
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *child(int index) const override;

private:
    // The open menus whose accessible parent is the application; a submenu
    // belongs to the item that opened it.
    QList<QMenu *> openMenus() const;
};
