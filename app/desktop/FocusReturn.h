// Brings the keyboard back to the window under a box once the box closes.
// A window manager hands the focus on to the window it thinks comes next
// when a box goes away, which is seldom the box's owner when that is a tool
// window without a task-bar button: the user would have to find the window
// again. So the owner asks to be the active window once more, and its
// focus goes back to the control that held it when the box opened.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class FocusReturn : public QObject {
    Q_OBJECT

public:
    // From now on, each time the box is hidden by the program, the window
    // of its parent becomes active again. The watcher belongs to the box.
    static void keepFor(QWidget *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusReturn(QWidget *box);
    QWidget *owner() const;
    void giveBack(QWidget *window);

    QWidget *box_;
    QPointer<QWidget> focusAtOpen_;
};
