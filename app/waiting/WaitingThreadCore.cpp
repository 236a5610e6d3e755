/*
 * Pins one worker to the caller's core for a small batch and widens it again for a large one;
 * core_ remembers the last placement, so an unchanged one costs no affinity call.
 */
#include "waiting/WaitingThreadCore.h"

#include <pthread.h>
#include <sched.h>

bool WaitingThreadCore::place(std::thread &worker, std::size_t batchSize) {
    // 64 questions give the current core; 65 give -1, as does a failed sched_getcpu().
    const int core = isSmall(batchSize) ? ::sched_getcpu() : -1;
    if (core != core_) {
        cpu_set_t cores;
        CPU_ZERO(&cores);
        if (core >= 0) {
            CPU_SET(core, &cores);
        } else if (::sched_getaffinity(0, sizeof cores, &cores) != 0) {
            CPU_ZERO(&cores);
        }
        if (CPU_COUNT(&cores) > 0 &&
            ::pthread_setaffinity_np(worker.native_handle(), sizeof cores, &cores) == 0) {
            // Set on success only, so that a failed placement is tried again.
            core_ = core;
        }
    }
    return core >= 0;
}

void WaitingThreadCore::yieldWhile(const std::function<bool()> &unanswered) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + kYieldFor;
    while (unanswered() && Clock::now() < until) {
        std::this_thread::yield();
    }
}
