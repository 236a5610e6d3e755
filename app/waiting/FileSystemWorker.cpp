#include "waiting/FileSystemWorker.h"

#include "waiting/FileSystemWaitDialog.h"
#include "waiting/HeldWindowLoop.h"
#include "waiting/ProgramEnd.h"
#include "waiting/WaitTimes.h"
#include "waiting/WaitingThreadCore.h"

#include <QMetaObject>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// What the worker's thread and the user-interface thread share; the thread
// holds it as long as it runs, also once it has been left to a question that
// never returns.
struct FileSystemWorker::Shared {
    std::mutex mutex;
    std::condition_variable work;     // a batch has come, or the thread is to end
    std::condition_variable answered; // the batch's last answer is in
    std::shared_ptr<FileSystemBatch> batch;
    // A batch done with, freed here rather than on the waiting thread.
    std::shared_ptr<FileSystemBatch> discarded;
    bool finished = false;
    // How to wake the loop that waits for the batch; set while one does.
    std::function<void()> wake;
    std::atomic<std::size_t> done{0};
    std::atomic<bool> leave{false};
    std::thread thread;
    WaitingThreadCore core;
};

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

FileSystemWorker::FileSystemWorker(QWidget *window) : window_(window) {}

FileSystemWorker::~FileSystemWorker() {
    if (!shared_) {
        return;
    }
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->leave = true;
        shared_->work.notify_one();
    }
    // Idle: no batch is under way once run() has returned.
    shared_->thread.join();
}

void FileSystemWorker::startThread() {
    shared_ = std::make_shared<Shared>();
    shared_->thread = std::thread([shared = shared_] {
        std::unique_lock lock(shared->mutex);
        for (;;) {
            shared->work.wait(lock,
                              [&] { return shared->batch || shared->discarded || shared->leave; });
            if (shared->discarded) {
                std::shared_ptr<FileSystemBatch> discarded = std::move(shared->discarded);
                lock.unlock();
                discarded.reset();
                lock.lock();
                continue;
            }
            if (shared->leave) {
                return;
            }
            const std::shared_ptr<FileSystemBatch> batch = shared->batch;
            lock.unlock();
            const std::size_t size = batch->size();
            for (std::size_t i = 0; i < size && !shared->leave; ++i) {
                batch->ask(i);
                shared->done.store(i + 1, std::memory_order_release);
            }
            lock.lock();
            shared->batch.reset();
            shared->finished = true;
            shared->answered.notify_one();
            if (shared->wake) {
                shared->wake();
            }
        }
    });
}

std::size_t FileSystemWorker::run(const std::shared_ptr<FileSystemBatch> &batch) {
    const std::size_t size = batch->size();
    if (size == 0) {
        return 0;
    }
    if (!shared_) {
        startThread();
    }
    const std::shared_ptr<Shared> shared = shared_;
    const bool onThisCore = shared->core.place(shared->thread, size);
    {
        const std::lock_guard lock(shared->mutex);
        shared->batch = batch;
        shared->finished = false;
        shared->done = 0;
        shared->work.notify_one();
    }
    batch->handOver();
    if (onThisCore) {
        WaitingThreadCore::yieldWhile(
            [&] { return shared->done.load(std::memory_order_acquire) < size; });
    }
    {
        std::unique_lock lock(shared->mutex);
        if (shared->answered.wait_for(lock, WaitTimes::kQuietWait,
                                      [&] { return shared->finished; })) {
            return size;
        }
    }
    return waitHeld(shared, *batch);
}

void FileSystemWorker::discard(std::shared_ptr<FileSystemBatch> batch) {
    // A small batch is freed sooner than the thread is woken.
    if (!shared_ || WaitingThreadCore::isSmall(batch->size())) {
        return;
    }
    const std::lock_guard lock(shared_->mutex);
    shared_->discarded = std::move(batch);
    shared_->work.notify_one();
}

std::size_t FileSystemWorker::waitHeld(const std::shared_ptr<Shared> &shared,
                                       FileSystemBatch &batch) {
    const Clock::time_point start = Clock::now() - WaitTimes::kQuietWait;
    HeldWindowLoop loop(window_, ProgramEnd::request);
    {
        const std::lock_guard lock(shared->mutex);
        if (shared->finished) {
            return batch.size();
        }
        shared->wake = [&loop] {
            QMetaObject::invokeMethod(
                &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
        };
    }
    std::size_t seen = shared->done.load(std::memory_order_acquire);
    Clock::time_point movedAt = start;
    QTimer look;
    look.setInterval(kLookEvery);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        const std::size_t done = shared->done.load(std::memory_order_acquire);
        const Clock::time_point now = Clock::now();
        if (done != seen) {
            seen = done;
            movedAt = now;
        }
        if (dialog_ == nullptr && now - start >= WaitTimes::kShowAfter) {
            dialog_ = new FileSystemWaitDialog(window_);
            QObject::connect(dialog_, &FileSystemWaitDialog::cancelRequested, &loop,
                             [&loop] { loop.quit(); });
            QObject::connect(dialog_, &FileSystemWaitDialog::endProgramRequested, &loop,
                             ProgramEnd::request);
            dialog_->show();
        }
        if (dialog_ != nullptr) {
            dialog_->showPath(batch.path(std::min(done, batch.size() - 1)));
            if (now - movedAt >= WaitTimes::kOfferEndAfter) {
                dialog_->offerToEndProgram();
            }
        }
    });
    look.start();
    loop.exec();
    look.stop();
    delete dialog_;
    dialog_ = nullptr;

    const std::lock_guard lock(shared->mutex);
    shared->wake = nullptr;
    if (shared->finished) {
        return batch.size();
    }
    // Cancelled: the question under way is left to its thread, which ends
    // once it returns; what it answers is never read.
    shared->leave = true;
    shared->thread.detach();
    shared_.reset();
    return shared->done.load(std::memory_order_acquire);
}
