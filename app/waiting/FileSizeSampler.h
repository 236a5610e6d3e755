// Takes the sizes of files on a thread of its own, one sample at a time, so
// that a file system that has stopped answering (a dead network mount, a
// FUSE whose server went away) blocks that thread alone and never the
// user-interface thread that asks.
//
// A thread blocked in the system can be neither waited for nor destroyed:
// while a sample is under way the sampler's end leaves the thread to finish
// it on its own.
#pragma once

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class FileSizeSampler {
public:
    using Clock = std::chrono::steady_clock;
    // The size of a regular file, nullopt for anything else or no file.
    using SizeOf = std::function<std::optional<std::uint64_t>(const QByteArray &name)>;

    struct Sample {
        std::uint64_t request = 0;                       // the number request() gave
        std::vector<std::optional<std::uint64_t>> sizes; // in the order asked for
        Clock::time_point takenAt;
    };

    static std::optional<std::uint64_t> regularFileSize(const QByteArray &name);

    // `sizeOf` runs on the sampler's thread, also after the sampler's end.
    explicit FileSizeSampler(SizeOf sizeOf = regularFileSize);
    ~FileSizeSampler();

    FileSizeSampler(const FileSizeSampler &) = delete;
    FileSizeSampler &operator=(const FileSizeSampler &) = delete;

    // Starts a sample of `names` and gives its number (from 1 on); nullopt,
    // and nothing asked, while the last one is still under way.
    std::optional<std::uint64_t> request(std::vector<QByteArray> names);
    // The sample that has come back since the last take, if any.
    std::optional<Sample> take();
    // How long the sample under way has taken so far; nullopt when none is.
    std::optional<Clock::duration> busyFor() const;

private:
    struct State;

    static void serve(const std::shared_ptr<State> &state);

    std::shared_ptr<State> state_;
    std::thread thread_;
};
