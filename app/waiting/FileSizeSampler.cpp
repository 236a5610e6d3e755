/*
 * Passes one request at a time to a lazily started thread and keeps its answer until it is taken.
 * Both sides meet in State, under its mutex, and each holds a shared_ptr to it, so a detached
 * thread still has valid memory. The mutex is never held while sizes are read, so asking, taking
 * and destroying don't wait for the file system.
 */
#include "waiting/FileSizeSampler.h"

#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <utility>

// Shared with the thread, which may outlive the sampler.
struct FileSizeSampler::State {
    explicit State(SizeOf sizeOf) : sizeOf(std::move(sizeOf)) {}

    const SizeOf sizeOf;
    std::mutex mutex;
    std::condition_variable asked;
    std::optional<std::vector<QByteArray>> request;
    std::uint64_t requests = 0;
    std::optional<Sample> result;
    // Set with the request and cleared with the result under one lock, so it also covers a request
    // the thread has not picked up yet.
    std::optional<Clock::time_point> busySince;
    bool ending = false;
};

std::optional<std::uint64_t> FileSizeSampler::regularFileSize(const QByteArray &name) {
    struct stat st;
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(st.st_size);
}

FileSizeSampler::FileSizeSampler(SizeOf sizeOf)
    : state_(std::make_shared<State>(std::move(sizeOf))) {}

FileSizeSampler::~FileSizeSampler() {
    if (!thread_.joinable()) {
        return;
    }
    bool busy = false;
    {
        const std::lock_guard lock(state_->mutex);
        state_->ending = true;
        busy = state_->busySince.has_value();
    }
    if (busy) {
        // It ends once the sample returns, if it ever does.
        thread_.detach();
        return;
    }
    // Idle, it only waits for the next request: it ends at once.
    state_->asked.notify_one();
    thread_.join();
}

std::optional<std::uint64_t> FileSizeSampler::request(std::vector<QByteArray> names) {
    std::uint64_t number = 0;
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->busySince) {
            return std::nullopt;
        }
        number = ++state_->requests;
        state_->request = std::move(names);
        // An untaken sample is dropped here: if 1 was never taken when 2 is asked for, take() can
        // only give 2.
        state_->result.reset();
        state_->busySince = Clock::now();
    }
    if (!thread_.joinable()) {
        thread_ = std::thread(serve, state_);
    }
    state_->asked.notify_one();
    return number;
}

std::optional<FileSizeSampler::Sample> FileSizeSampler::take() {
    const std::lock_guard lock(state_->mutex);
    return std::exchange(state_->result, std::nullopt);
}

std::optional<FileSizeSampler::Clock::duration> FileSizeSampler::busyFor() const {
    const std::lock_guard lock(state_->mutex);
    if (!state_->busySince) {
        return std::nullopt;
    }
    return Clock::now() - *state_->busySince;
}

void FileSizeSampler::serve(const std::shared_ptr<State> &state) {
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->asked.wait(lock, [&] { return state->ending || state->request.has_value(); });
        // Reached without a request only when ending; a request already queued at the end is still
        // served.
        if (!state->request) {
            return;
        }
        const std::vector<QByteArray> names = std::move(*state->request);
        state->request.reset();
        Sample sample;
        // Still this request's number, because request() refuses new names until busySince is
        // cleared below.
        sample.request = state->requests;
        lock.unlock();
        sample.sizes.reserve(names.size());
        for (const QByteArray &name : names) {
            sample.sizes.push_back(state->sizeOf(name));
        }
        sample.takenAt = Clock::now();
        lock.lock();
        state->result = std::move(sample);
        state->busySince.reset();
        // A detached thread leaves here, as nobody will notify it again.
        if (state->ending) {
            return;
        }
    }
}
