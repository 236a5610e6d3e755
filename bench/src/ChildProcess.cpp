/*
 * Starts a program with posix_spawn, its input empty and its output going to files, and follows it
 * until waitpid has collected its status. Every collection goes through reap(), which sets reaped_
 * and fills outcome_; from then on running() is false and the waiting and stopping methods just
 * return the stored outcome. That also keeps signals from reaching a process id the system may
 * have given to another process.
 */
#include "ChildProcess.h"

#include "Stopwatch.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

// Inherited entries whose name also occurs in `extra` are dropped, then all of `extra` is
// appended. With "LANG=C" in `extra`, an inherited "LANG=de_DE" is left out and "LANG=C" stands at
// the end.
std::vector<std::string> mergedEnvironment(const std::vector<std::string> &extra) {
    std::vector<std::string> merged;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string &add : extra) {
            if (add.substr(0, add.find('=')) == name) {
                replaced = true;
            }
        }
        if (!replaced) {
            merged.push_back(text);
        }
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

// The pointers lead into `texts`, which must stay alive and unchanged while they are used. The
// closing null is the end mark that posix_spawn expects.
std::vector<char *> pointers(std::vector<std::string> &texts) {
    std::vector<char *> result;
    for (std::string &text : texts) {
        result.push_back(text.data());
    }
    result.push_back(nullptr);
    return result;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string> &argv, const Options &options) {
    std::vector<std::string> args = argv;
    std::vector<std::string> env = mergedEnvironment(options.environment);
    std::vector<char *> argp = pointers(args);
    std::vector<char *> envp = pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.stdoutPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Appended, while standard output is truncated: several runs can collect their messages in one
    // file.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.stderrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    // posix_spawn returns the error number itself instead of setting errno, so strerror gets this
    // value.
    const int failed =
        argv[0].find('/') == std::string::npos
            ? posix_spawnp(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data())
            : posix_spawn(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(failed));
    }
}

ChildProcess::~ChildProcess() {
    if (running()) {
        stop();
    }
}

// With WNOHANG, waitpid returns 0 while the child runs; `done` is then false and outcome_ stays as
// it was. A wait interrupted by a signal is repeated.
ChildProcess::Outcome ChildProcess::reap(int options, bool &done) {
    int status = 0;
    pid_t got;
    do {
        got = waitpid(pid_, &status, options);
    } while (got < 0 && errno == EINTR);
    done = got == pid_;
    if (!done) {
        return outcome_;
    }
    reaped_ = true;
    outcome_.exited = WIFEXITED(status);
    outcome_.exitCode = outcome_.exited ? WEXITSTATUS(status) : -1;
    outcome_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome_;
}

// Gives 0 if the file cannot be read or has no such line. The number starts after the six
// characters of "VmHWM:"; strtol skips the blanks and stops at the unit, so "VmHWM:  5120 kB"
// gives 5120.
long ChildProcess::peakRssKiBOf(const std::string &statusPath) {
    std::ifstream status(statusPath);
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

long ChildProcess::peakRssKiB() const {
    return running() ? peakRssKiBOf("/proc/" + std::to_string(pid_) + "/status") : 0;
}

bool ChildProcess::stillRunning() {
    if (!running()) {
        return false;
    }
    bool done = false;
    reap(WNOHANG, done);
    return !done;
}

ChildProcess::Outcome ChildProcess::wait(double timeoutSeconds) {
    if (!running()) {
        return outcome_;
    }
    bool done = false;
    // Zero or a negative timeout means no limit: this blocks until the child ends.
    if (timeoutSeconds <= 0.0) {
        return reap(0, done);
    }
    const double deadline = Stopwatch::now() + timeoutSeconds;
    while (Stopwatch::now() < deadline) {
        reap(WNOHANG, done);
        if (done) {
            return outcome_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Outcome killed = stop();
    // Stored in outcome_ too, so that later calls also report the timeout.
    killed.timedOut = true;
    outcome_ = killed;
    return killed;
}

ChildProcess::Outcome ChildProcess::stop() {
    if (!running()) {
        return outcome_;
    }
    bool done = false;
    kill(pid_, SIGTERM);
    const double deadline = Stopwatch::now() + 3.0;
    while (!done && Stopwatch::now() < deadline) {
        reap(WNOHANG, done);
        if (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // SIGTERM can be caught or ignored. After three seconds SIGKILL ends the child for certain, so
    // the blocking reap can follow.
    if (!done) {
        kill(pid_, SIGKILL);
        reap(0, done);
    }
    return outcome_;
}

ChildProcess::Outcome ChildProcess::run(const std::vector<std::string> &argv,
                                        const Options &options, double timeoutSeconds) {
    ChildProcess child(argv, options);
    return child.wait(timeoutSeconds);
}
