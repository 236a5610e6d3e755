// A piece of a test run in a child process, so that the engine's state,
// resource limits and mounts stay there, and a copy that waits forever ends
// with the child: the child is bounded by alarm and reports what it saw, a
// plain struct, through a pipe. The child uses plain system calls only,
// since Qt is better left alone after a fork.
#pragma once

#include <QtGlobal>

#include <optional>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

template <typename Outcome> class ChildRun {
    static_assert(std::is_trivially_copyable_v<Outcome>, "the outcome crosses a pipe as bytes");

public:
    // Forks; the child runs `work`, which returns the Outcome, within
    // `seconds`, sends it and exits 0 (1 when the pipe took less).
    template <typename Work> ChildRun(unsigned seconds, Work work) {
        int report[2];
        if (pipe(report) != 0) {
            qFatal("pipe failed");
        }
        pid_ = fork();
        if (pid_ < 0) {
            qFatal("fork failed");
        }
        if (pid_ == 0) {
            close(report[0]);
            signal(SIGTERM, SIG_DFL); // not the test library's crash report
            alarm(seconds);
            const Outcome outcome = work();
            const ssize_t sent = write(report[1], &outcome, sizeof outcome);
            _exit(sent == static_cast<ssize_t>(sizeof outcome) ? 0 : 1);
        }
        close(report[1]);
        report_ = report[0];
    }

    ~ChildRun() {
        close(report_);
        if (!ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    ChildRun(const ChildRun &) = delete;
    ChildRun &operator=(const ChildRun &) = delete;

    pid_t pid() const { return pid_; }

    // Waits up to `milliseconds` for the report to arrive: poll's answer.
    int pollReport(int milliseconds) const {
        struct pollfd reported = {report_, POLLIN, 0};
        return poll(&reported, 1, milliseconds);
    }

    // waitpid on the child with `options`: its answer, and the status.
    pid_t wait(int options, int &status) {
        const pid_t answer = waitpid(pid_, &status, options);
        if (answer == pid_ && (WIFEXITED(status) || WIFSIGNALED(status))) {
            ended_ = true;
            status_ = status;
        }
        return answer;
    }

    // Reads the report and waits for the child's end: the outcome, when the
    // child sent it whole and exited with 0.
    std::optional<Outcome> outcome() {
        Outcome outcome;
        size_t got = 0;
        auto *bytes = reinterpret_cast<char *>(&outcome);
        while (got < sizeof outcome) {
            const ssize_t n = read(report_, bytes + got, sizeof outcome - got);
            if (n <= 0) {
                break;
            }
            got += static_cast<size_t>(n);
        }
        int status = 0;
        while (!ended_ && wait(0, status) == pid_) {
        }
        if (got != sizeof outcome || !ended_ || !WIFEXITED(status_) || WEXITSTATUS(status_) != 0) {
            return std::nullopt;
        }
        return outcome;
    }

private:
    pid_t pid_ = -1;
    int report_ = -1;
    bool ended_ = false;
    int status_ = 0;
};
