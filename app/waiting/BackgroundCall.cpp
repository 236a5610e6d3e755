#include "waiting/BackgroundCall.h"

#include "waiting/HeldWindowLoop.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include <cerrno>
#include <memory>

#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <utility>

BackgroundCall::BackgroundCall(QWidget *window, std::function<void()> endProgram)
    : window_(window), endProgram_(std::move(endProgram)) {}

void BackgroundCall::run(const std::function<void()> &call) {
    running_ = true;
    HeldWindowLoop loop(window_, endProgram_);
    // The thread tells its end through an eventfd, with no call into the
    // toolkit; only where none can be made does it post the loop's end.
    const int ended = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::unique_ptr<QSocketNotifier> endSeen;
    if (ended >= 0) {
        endSeen = std::make_unique<QSocketNotifier>(ended, QSocketNotifier::Read);
        QObject::connect(endSeen.get(), &QSocketNotifier::activated, &loop,
                         [&loop] { loop.quit(); });
    }
    // A joined std::thread has ended whole, its thread-local data freed; a
    // QThread's wait() returns before that, so a program ending right after
    // a merge could still be tearing the thread down.
    std::thread thread([&call, &loop, ended] {
        call();
        if (ended >= 0) {
            const eventfd_t one = 1;
            while (::eventfd_write(ended, one) != 0 && errno == EINTR) {
            }
        } else {
            QMetaObject::invokeMethod(
                &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
        }
    });
    loop.exec();
    // The call has returned (or a test's stand-in for the end let it go):
    // what is left of the thread ends at once.
    thread.join();
    endSeen.reset();
    if (ended >= 0) {
        ::close(ended);
    }
    running_ = false;
}
