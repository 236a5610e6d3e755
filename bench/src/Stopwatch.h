// Wall-clock time in seconds from a monotonic clock.
#pragma once

#include <chrono>

class Stopwatch {
public:
    Stopwatch() : start_(now()) {}

    static double now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    double elapsed() const { return now() - start_; }

private:
    double start_;
};
