/*
 * Wraps one action of a menu as a node without children that is also its own action interface. The
 * menu and the action are held by guarded pointers, which turn null when their object is
 * destroyed, so text, rect, role, state and the actions test isValid before they read either.
 * doAction hides the menu at once and leaves the trigger to the event loop.
 */
#include "window/accessibility/AccessibleMenuItem.h"

#include <QAction>
#include <QMenu>
#include <QMetaObject>
#include <QWindow>

AccessibleMenuItem::AccessibleMenuItem(QMenu *menu, QAction *action)
    : menu_(menu), action_(action) {}

bool AccessibleMenuItem::isValid() const {
    return menu_ && action_;
}

QObject *AccessibleMenuItem::object() const {
    return action_;
}

QWindow *AccessibleMenuItem::window() const {
    // The handle is null until the menu has a native window.
    return menu_ ? menu_->window()->windowHandle() : nullptr;
}

QAccessibleInterface *AccessibleMenuItem::parent() const {
    return QAccessible::queryAccessibleInterface(menu_);
}

QAccessibleInterface *AccessibleMenuItem::child(int) const {
    return nullptr;
}

QAccessibleInterface *AccessibleMenuItem::childAt(int, int) const {
    return nullptr;
}

int AccessibleMenuItem::childCount() const {
    return 0;
}

int AccessibleMenuItem::indexOfChild(const QAccessibleInterface *) const {
    return -1;
}

// The key is the one the list takes while it has the focus, as the menu
// shows it beside the text.
QString AccessibleMenuItem::text(QAccessible::Text t) const {
    if (!isValid()) {
        return {};
    }
    switch (t) {
    case QAccessible::Name: {
        QString name = action_->text();
        // The mnemonic mark is not part of the name: "&Open" is given as "Open".
        return name.remove(QLatin1Char('&'));
    }
    case QAccessible::Accelerator:
        // For an item with several keys this is the first of them.
        return action_->shortcut().toString(QKeySequence::NativeText);
    default:
        return {};
    }
}

void AccessibleMenuItem::setText(QAccessible::Text, const QString &) {}

QRect AccessibleMenuItem::rect() const {
    if (!isValid() || !menu_->isVisible()) {
        return {};
    }
    // actionGeometry counts from the menu's corner: an item at (0, 24) in a menu at (500, 300) is
    // reported at (500, 324).
    return menu_->actionGeometry(action_).translated(menu_->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role AccessibleMenuItem::role() const {
    if (!isValid()) {
        return QAccessible::NoRole;
    }
    return action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State AccessibleMenuItem::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.invisible = !menu_->isVisible() || !action_->isVisible();
    state.focused = menu_->activeAction() == action_;
    // A separator's action can itself be enabled, so it is marked disabled by its kind.
    state.disabled = action_->isSeparator() || !action_->isEnabled();
    state.checkable = action_->isCheckable();
    state.checked = action_->isChecked();
    return state;
}

void *AccessibleMenuItem::interface_cast(QAccessible::InterfaceType type) {
    // The result travels as a void pointer, so the cast must come first: with two base classes,
    // the action part can have another address than the object.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                : nullptr;
}

QStringList AccessibleMenuItem::actionNames() const {
    if (!isValid() || action_->isSeparator()) {
        return {};
    }
    return {pressAction()};
}

// The trigger waits in the event queue and is dropped with the item; an item
// disabled by then does nothing.
void AccessibleMenuItem::doAction(const QString &actionName) {
    // actionNames offers the press for a disabled item too, so it is refused here. The test comes
    // before hide(), because closing the menu emits aboutToHide, on which InputListCommands
    // enables some items again.
    if (actionName != pressAction() || !isValid() || !action_->isEnabled() ||
        action_->isSeparator()) {
        return;
    }
    menu_->hide();
    // The action is the context object of the queued call, so the lambda can hold a plain pointer
    // to it; it does not touch this interface, which may be gone by then.
    QAction *target = action_;
    QMetaObject::invokeMethod(
        target,
        [target] {
            if (target->isEnabled()) {
                target->trigger();
            }
        },
        Qt::QueuedConnection);
}

QStringList AccessibleMenuItem::keyBindingsForAction(const QString &actionName) const {
    const QString key = text(QAccessible::Accelerator);
    if (actionName == pressAction() && !key.isEmpty()) {
        return {key};
    }
    return {};
}
