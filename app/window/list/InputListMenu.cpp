/*
 * A context menu whose commands can also answer keys in the list and copy a button's enabled
 * state. addCommand enters an action with the list for its key and in mirrors_ for its button;
 * eventFilter then hands each change of the button to its actions.
 */
#include "window/list/InputListMenu.h"

#include <QAction>
#include <QEvent>
#include <QToolButton>

InputListMenu::InputListMenu(QWidget *list) : QMenu(list), list_(list) {
    setAccessibleName(QStringLiteral("Input files menu"));
}

QAction *InputListMenu::addCommand(const QString &text, QToolButton *button,
                                   std::function<void()> run, const QKeySequence &key) {
    auto *action = new QAction(text, this);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // The key works only while the list itself has the focus, which is why the action is added
        // to the list as well as to the menu.
        action->setShortcutContext(Qt::WidgetShortcut);
        list_->addAction(action);
    }
    if (button != nullptr) {
        // The filter hears only of later changes, so the present state is copied here.
        action->setEnabled(button->isEnabled());
        mirrors_.insert(button, action);
        // Several commands may name the same button; installing the same filter again does not
        // make it run twice.
        button->installEventFilter(this);
    }
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    addAction(action);
    return action;
}

// A button's state changes only through setEnabled, which sends this event.
bool InputListMenu::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::EnabledChange) {
        const bool enabled = static_cast<QWidget *>(watched)->isEnabled();
        // One button can have several actions: a change of CmdUp sets both Move Up and Move to
        // Top.
        for (auto [it, end] = mirrors_.equal_range(watched); it != end; ++it) {
            it.value()->setEnabled(enabled);
        }
    }
    return QMenu::eventFilter(watched, event);
}
