// The input list's context menu. Each item stands for a button of the
// window and is enabled exactly while that button is; an item without a
// button is always enabled. An item's key works while the list has the
// focus and the item is enabled, and the menu shows it beside the text.
#pragma once

#include <QKeySequence>
#include <QMenu>
#include <QMultiHash>

#include <functional>

class QAction;
class QToolButton;

class InputListMenu : public QMenu {
    Q_OBJECT

public:
    // list: the widget whose focus makes the keys work.
    explicit InputListMenu(QWidget *list);

    // button may be null: then the item is always enabled.
    QAction *addCommand(const QString &text, QToolButton *button, std::function<void()> run,
                        const QKeySequence &key = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *list_;
    // A button's items: more than one may stand for it (Move Up, Move to Top).
    QMultiHash<QObject *, QAction *> mirrors_;
};
