// Linux's placing of the file-system worker's thread for a small batch: on
// the core of the thread that waits for it, which then yields that core to
// it for a moment before it sleeps, so that a batch of a few paths starts at
// once with the paths still in that core's caches and costs no wake-ups.
// The bench row "drop event of 2 files from a folder of 32767 entries,
// without the painted frame" (group 3) is what this is for: without it two
// paths took 70-90 us, with it 25-30 us. A large batch may run on any core
// the process has.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <thread>

class WaitingThreadCore {
public:
    // The most questions that a batch asks on the waiting thread's core.
    static constexpr std::size_t kSmallBatch = 64;
    // How long the waiting thread yields its core to such a batch: it is
    // answered within microseconds unless the file system keeps it.
    static constexpr std::chrono::microseconds kYieldFor{1000};

    static bool isSmall(std::size_t batchSize) { return batchSize <= kSmallBatch; }

    // Places `worker` for a batch of `batchSize` questions, from the waiting
    // thread. Returns whether the batch shares the waiting thread's core.
    bool place(std::thread &worker, std::size_t batchSize);
    // On the waiting thread, after place() said so: yields its core until
    // `answered` or kYieldFor has passed.
    static void yieldWhile(const std::function<bool()> &unanswered);

private:
    // The core the worker is held to; -1 for all of the process's.
    int core_ = -1;
};
