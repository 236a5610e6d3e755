/*
 * Presents a combo box with its drop-down view as child 0 and, while it is editable, its line edit
 * as child 1; the child methods all keep to that numbering. The show-menu and press actions do the
 * same thing: they open the list when its view is hidden and close it when it is visible, the same
 * test that state reports as expanded.
 */
#include "window/accessibility/AccessibleComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

AccessibleComboBox::AccessibleComboBox(QComboBox *box)
    : QAccessibleWidget(box, QAccessible::ComboBox) {}

QComboBox *AccessibleComboBox::box() const {
    return static_cast<QComboBox *>(widget());
}

int AccessibleComboBox::childCount() const {
    return box()->isEditable() ? 2 : 1;
}

QAccessibleInterface *AccessibleComboBox::child(int index) const {
    if (index == 0) {
        return QAccessible::queryAccessibleInterface(box()->view());
    }
    if (index == 1 && box()->isEditable()) {
        return QAccessible::queryAccessibleInterface(box()->lineEdit());
    }
    return nullptr;
}

int AccessibleComboBox::indexOfChild(const QAccessibleInterface *child) const {
    if (child == nullptr) {
        // A null child has no object to compare, so it is turned away before the tests below.
        return -1;
    }
    if (child->object() == box()->view()) {
        return 0;
    }
    return box()->isEditable() && child->object() == box()->lineEdit() ? 1 : -1;
}

QAccessibleInterface *AccessibleComboBox::childAt(int x, int y) const {
    if (!box()->isEditable()) {
        return nullptr;
    }
    QLineEdit *field = box()->lineEdit();
    // The point is in screen coordinates, so the field's rectangle is moved to its global origin:
    // a field of 100 by 20 at (300, 200) takes x from 300 to 399 and y from 200 to 219.
    return field->rect().translated(field->mapToGlobal(QPoint(0, 0))).contains(x, y) ? child(1)
                                                                                     : nullptr;
}

QAccessibleInterface *AccessibleComboBox::focusChild() const {
    return box()->isEditable() ? child(1) : nullptr;
}

QString AccessibleComboBox::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
    }
    // The name comes from the general widget handling, so the current text is never given in its
    // place.
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleComboBox::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = box()->view()->isVisible();
    return state;
}

QStringList AccessibleComboBox::actionNames() const {
    return QStringList{showMenuAction(), pressAction()} << QAccessibleWidget::actionNames();
}

void AccessibleComboBox::doAction(const QString &actionName) {
    if (actionName != showMenuAction() && actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
    } else if (box()->view()->isVisible()) {
        box()->hidePopup();
    } else {
        box()->showPopup();
    }
}

QStringList AccessibleComboBox::keyBindingsForAction(const QString &) const {
    return {};
}
