// Another program run from the benchmark: started with posix_spawn, its
// standard output sent to a file, waited for with its resource usage.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
public:
    struct Options {
        std::string stdoutPath = "/dev/null";
        std::string stderrPath = "/dev/null";
        // Added to (or replacing in) the benchmark's own environment.
        std::vector<std::string> environment;
    };

    struct Outcome {
        bool exited = false; // normally, with exitCode
        int exitCode = -1;
        int signal = 0;        // the signal that ended it, if any
        bool timedOut = false; // killed by the benchmark
    };

    // Starts the program (looked up in PATH when it has no slash).
    ChildProcess(const std::vector<std::string> &argv, const Options &options);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0 && !reaped_; }
    // Reaps the child if it has ended; true while it still runs.
    bool stillRunning();
    // The peak resident size of the running child since its exec (VmHWM).
    // The resource usage that wait reports is no use for this: a child
    // started by posix_spawn inherits the benchmark's own peak at exec.
    long peakRssKiB() const;
    static long peakRssKiBOf(const std::string &statusPath);

    // Waits for the end. With a positive timeout, kills the child once it has
    // run that many seconds longer and reports timedOut.
    Outcome wait(double timeoutSeconds = 0.0);
    // Asks the child to end (SIGTERM, then SIGKILL) and reaps it.
    Outcome stop();

    // Runs to the end: a convenience for tools that must succeed.
    static Outcome run(const std::vector<std::string> &argv, const Options &options,
                       double timeoutSeconds = 0.0);

private:
    Outcome reap(int options, bool &done);

    pid_t pid_ = -1;
    bool reaped_ = false;
    Outcome outcome_;
};
