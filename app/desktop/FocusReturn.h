// Brings the keyboard back to the window under a box once the box closes.
// A window manager hands the focus on to the window it thinks comes next
// when a box goes away, which is seldom the box's owner when that is a tool
// window without a task-bar button: the user would have to find the window
// again. So the owner asks to be the active window once more, but only when
// a window of the program was active as the box closed: a progress dialog
// that closes while the user works in another program leaves the keyboard
// there. Either way the window's focus goes back to the control that held it
// when the box opened, and is there when the user comes back.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class FocusReturn : public QObject {
    Q_OBJECT

public:
    // From now on, each time the box is hidden by the program, the window
    // of its parent gets its focus back, and becomes active again when the
    // program was. The watcher belongs to the box.
    static void keepFor(QWidget *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusReturn(QWidget *box);
    QWidget *owner() const;
    void activateOwner(QWidget *window);
    void giveFocusBack(QWidget *window);

    QWidget *box_;
    QPointer<QWidget> focusAtOpen_;
};
