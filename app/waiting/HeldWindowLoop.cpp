/*
 * Keeps a window waiting inside exec(): its input is blocked, an application-wide filter watches
 * for close and quit events, and a nested loop runs until quit(). Either event calls endProgram_;
 * should that return, the loop goes on waiting for quit().
 */
#include "waiting/HeldWindowLoop.h"

#include "waiting/WindowInputBlock.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>

#include <utility>

HeldWindowLoop::HeldWindowLoop(QWidget *window, std::function<void()> endProgram)
    : window_(window), endProgram_(std::move(endProgram)) {}

void HeldWindowLoop::exec() {
    const WindowInputBlock block(window_);
    // Before the quit reaches the application, which would close its
    // windows one by one, each free to refuse.
    QCoreApplication::instance()->installEventFilter(this);
    // A quit() that came before exec() would be lost, since QEventLoop::exec() starts afresh, and
    // the wait would never end.
    if (!quitCalled_) {
        loop_.exec();
    }
    QCoreApplication::instance()->removeEventFilter(this);
    if (!quitCalled_) {
        endProgram_();
    }
}

void HeldWindowLoop::quit() {
    quitCalled_ = true;
    loop_.quit();
}

bool HeldWindowLoop::eventFilter(QObject *watched, QEvent *event) {
    const bool closesWindow = watched == window_ && event->type() == QEvent::Close;
    const bool quits = watched == QCoreApplication::instance() && event->type() == QEvent::Quit;
    if (closesWindow || quits) {
        event->accept();
        endProgram_();
        return true;
    }
    return false;
}
