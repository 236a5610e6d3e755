// A nested event loop in which the user-interface thread waits for work done
// on another thread: the window repaints and answers the window manager, but
// its input is refused (WindowInputBlock).
//
// The work may be blocked in the system (a silent FIFO, a dead mount), and
// such a thread can neither be waited for nor destroyed. So when the user
// closes the window meanwhile, or the application is told to quit
// (QCoreApplication::quit(), a desktop logout), the program ends at once.
#pragma once

#include <QEventLoop>
#include <QObject>

#include <functional>

class QWidget;

class HeldWindowLoop : public QObject {
public:
    // `endProgram` is called when the wait must be given up.
    HeldWindowLoop(QWidget *window, std::function<void()> endProgram);

    // Returns once quit() has been called; when the application's event
    // loops were told to exit instead (QCoreApplication::exit()), after
    // calling `endProgram`.
    void exec();
    void quit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    std::function<void()> endProgram_;
    QEventLoop loop_;
    bool quitCalled_ = false;
};
