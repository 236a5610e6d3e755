/*
 * Reports a button's or check box's state and puts one click action in front of the toolkit's own
 * actions. clickAction picks its name, and the listing, running and key lookup all go by that
 * name, so they agree on which action is meant. The click is posted to the event queue, so
 * doAction returns before the button's handlers run.
 */
#include "window/accessibility/AccessibleButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeySequence>
#include <QMetaObject>

namespace {

QAccessible::Role roleOf(QAbstractButton *button) {
    return qobject_cast<QCheckBox *>(button) != nullptr ? QAccessible::CheckBox
                                                        : QAccessible::Button;
}

} // namespace

AccessibleButton::AccessibleButton(QAbstractButton *button)
    : QAccessibleWidget(button, roleOf(button)) {}

QAbstractButton *AccessibleButton::button() const {
    // The cast holds because the constructor takes nothing but a QAbstractButton.
    return static_cast<QAbstractButton *>(widget());
}

QString AccessibleButton::clickAction() const {
    // A checkable tool button is toggled too, although its role stays Button.
    return button()->isCheckable() || role() == QAccessible::CheckBox ? toggleAction()
                                                                      : pressAction();
}

QAccessible::State AccessibleButton::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = button()->isCheckable();
    state.checked = button()->isChecked();
    state.pressed = button()->isDown();
    return state;
}

QStringList AccessibleButton::actionNames() const {
    QStringList names;
    if (widget()->isEnabled()) {
        names << clickAction();
    }
    return names << QAccessibleWidget::actionNames();
}

// The click waits in the event queue, and is dropped with the button; a
// button disabled by then ignores it.
void AccessibleButton::doAction(const QString &actionName) {
    if (actionName != clickAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // A caller may send the action without reading actionNames, which leaves it out while the
    // button is disabled.
    if (!widget()->isEnabled()) {
        return;
    }
    QAbstractButton *target = button();
    QMetaObject::invokeMethod(
        target, [target] { target->click(); }, Qt::QueuedConnection);
}

QStringList AccessibleButton::keyBindingsForAction(const QString &actionName) const {
    const QKeySequence key = button()->shortcut();
    if (actionName == clickAction() && !key.isEmpty()) {
        return {key.toString(QKeySequence::NativeText)};
    }
    return {};
}
