#include "BackgroundCall.h"

#include "WindowInputBlock.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QWidget>

#include <memory>
#include <utility>

BackgroundCall::BackgroundCall(QWidget *window, std::function<void()> endProgram)
    : window_(window), endProgram_(std::move(endProgram)) {}

void BackgroundCall::run(const std::function<void()> &call) {
    running_ = true;
    const WindowInputBlock block(window_);
    // Before the quit reaches the application, which would close its
    // windows one by one, each free to refuse.
    QCoreApplication::instance()->installEventFilter(this);
    QEventLoop loop;
    bool returned = false;
    std::unique_ptr<QThread> thread(QThread::create([&call] { call(); }));
    connect(thread.get(), &QThread::finished, &loop, [&] {
        returned = true;
        loop.quit();
    });
    thread->start();
    loop.exec();
    if (!returned) {
        // The application's event loops were told to exit while the call is
        // under way (QCoreApplication::exit()).
        endProgram_();
    }
    // The call has returned (or a test's stand-in for the end let it go):
    // what is left of the thread ends at once.
    thread->wait();
    QCoreApplication::instance()->removeEventFilter(this);
    running_ = false;
}

bool BackgroundCall::eventFilter(QObject *watched, QEvent *event) {
    const bool closesWindow = watched == window_ && event->type() == QEvent::Close;
    const bool quits = watched == QCoreApplication::instance() && event->type() == QEvent::Quit;
    if (closesWindow || quits) {
        event->accept();
        endProgram_();
        return true;
    }
    return false;
}
