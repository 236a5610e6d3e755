#include "waiting/BackgroundCall.h"

#include "waiting/HeldWindowLoop.h"

#include <QMetaObject>

#include <thread>
#include <utility>

BackgroundCall::BackgroundCall(QWidget *window, std::function<void()> endProgram)
    : window_(window), endProgram_(std::move(endProgram)) {}

void BackgroundCall::run(const std::function<void()> &call) {
    running_ = true;
    HeldWindowLoop loop(window_, endProgram_);
    // A joined std::thread has ended whole, its thread-local data freed; a
    // QThread's wait() returns before that, so a program ending right after
    // a merge could still be tearing the thread down.
    std::thread thread([&call, &loop] {
        call();
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    // The call has returned (or a test's stand-in for the end let it go):
    // what is left of the thread ends at once.
    thread.join();
    running_ = false;
}
