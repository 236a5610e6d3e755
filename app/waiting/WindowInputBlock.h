// While it lives, the user's input to one window and its popups is refused:
// clicks, keys, input-method text, shortcuts, the wheel and drops. Its
// repaints, moves and the window manager's pings go on, and so does the
// close box. Other windows (a dialog over it, a message box) are not touched.
#pragma once

#include <QObject>

class QWidget;

class WindowInputBlock : public QObject {
public:
    explicit WindowInputBlock(QWidget *window);
    ~WindowInputBlock() override;

    WindowInputBlock(const WindowInputBlock &) = delete;
    WindowInputBlock &operator=(const WindowInputBlock &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool belongsToWindow(QWidget *widget) const;

    QWidget *window_;
};
