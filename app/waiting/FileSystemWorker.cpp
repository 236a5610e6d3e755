#include "waiting/FileSystemWorker.h"

#include "waiting/FileSystemWaitDialog.h"
#include "waiting/HeldWindowLoop.h"
#include "waiting/ProgramEnd.h"

#include <QMetaObject>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <sched.h>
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
    int core = -1;
};

namespace {

using Clock = std::chrono::steady_clock;

// The most questions that a batch asks on the waiting thread's core.
constexpr std::size_t kOnThisCore = 64;
// How long the waiting thread yields its core to such a batch before it
// sleeps: it is answered within microseconds unless the file system keeps
// it, and yielding to it spares the two wake-ups of a sleep.
constexpr std::chrono::microseconds kYieldFor{1000};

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
    // A small batch runs on the core of the thread that waits for it, which
    // sleeps meanwhile: it starts at once, with the paths still in that
    // core's caches, instead of waking a core of its own. A large one may
    // run wherever a core is free.
    const int core = size <= kOnThisCore ? ::sched_getcpu() : -1;
    if (core != shared->core) {
        cpu_set_t cores;
        CPU_ZERO(&cores);
        if (core >= 0) {
            CPU_SET(core, &cores);
        } else if (::sched_getaffinity(0, sizeof cores, &cores) != 0) {
            CPU_ZERO(&cores);
        }
        if (CPU_COUNT(&cores) > 0 &&
            ::pthread_setaffinity_np(shared->thread.native_handle(), sizeof cores, &cores) == 0) {
            shared->core = core;
        }
    }
    {
        const std::lock_guard lock(shared->mutex);
        shared->batch = batch;
        shared->finished = false;
        shared->done = 0;
        shared->work.notify_one();
    }
    batch->handOver();
    if (core >= 0) {
        const Clock::time_point until = Clock::now() + kYieldFor;
        while (shared->done.load(std::memory_order_acquire) < size && Clock::now() < until) {
            std::this_thread::yield();
        }
    }
    {
        std::unique_lock lock(shared->mutex);
        if (shared->answered.wait_for(lock, kQuietWait, [&] { return shared->finished; })) {
            return size;
        }
    }
    return waitHeld(shared, *batch);
}

void FileSystemWorker::discard(std::shared_ptr<FileSystemBatch> batch) {
    // A small batch is freed sooner than the thread is woken.
    if (!shared_ || batch->size() <= kOnThisCore) {
        return;
    }
    const std::lock_guard lock(shared_->mutex);
    shared_->discarded = std::move(batch);
    shared_->work.notify_one();
}

std::size_t FileSystemWorker::waitHeld(const std::shared_ptr<Shared> &shared,
                                       FileSystemBatch &batch) {
    const Clock::time_point start = Clock::now() - kQuietWait;
    HeldWindowLoop loop(window_, [this] { endProgram(); });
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
        if (dialog_ == nullptr && now - start >= kShowAfter) {
            dialog_ = new FileSystemWaitDialog(window_);
            QObject::connect(dialog_, &FileSystemWaitDialog::cancelRequested, &loop,
                             [&loop] { loop.quit(); });
            QObject::connect(dialog_, &FileSystemWaitDialog::endProgramRequested, &loop,
                             [this] { endProgram(); });
            dialog_->show();
        }
        if (dialog_ != nullptr) {
            dialog_->showPath(batch.path(std::min(done, batch.size() - 1)));
            if (now - movedAt >= kOfferEndAfter) {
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

void FileSystemWorker::endProgram() {
    if (programEnd_) {
        programEnd_();
        return;
    }
    ProgramEnd::now();
}
