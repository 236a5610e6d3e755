#include "waiting/BackgroundCall.h"

#include "waiting/HeldWindowLoop.h"

#include <QThread>

#include <memory>
#include <utility>

BackgroundCall::BackgroundCall(QWidget *window, std::function<void()> endProgram)
    : window_(window), endProgram_(std::move(endProgram)) {}

void BackgroundCall::run(const std::function<void()> &call) {
    running_ = true;
    HeldWindowLoop loop(window_, endProgram_);
    std::unique_ptr<QThread> thread(QThread::create([&call] { call(); }));
    QObject::connect(thread.get(), &QThread::finished, &loop, [&loop] { loop.quit(); });
    thread->start();
    loop.exec();
    // The call has returned (or a test's stand-in for the end let it go):
    // what is left of the thread ends at once.
    thread->wait();
    running_ = false;
}
