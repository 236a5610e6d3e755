/*
 * Starts Xvfb as a child process and learns its display number through a pipe; display_ is set
 * only if a number arrived and the server still runs.
 */
#include "XvfbServer.h"

#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

XvfbServer::XvfbServer() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    // The server writes its display number to an inherited descriptor.
    const int inherited = fcntl(fds[1], F_DUPFD, 10);
    // An F_DUPFD copy does not carry close-on-exec, so it stays open in the server, unlike the two
    // pipe2 descriptors.
    close(fds[1]);
    try {
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(inherited), "-screen",
                                     "0", "1280x1024x24", "-nolisten", "tcp"},
            ChildProcess::Options{});
    } catch (const std::exception &) {
        close(inherited);
        close(fds[0]);
        return;
    }
    // With the parent's write end closed, read reports end of file if the server exits early.
    close(inherited);
    std::string number;
    struct pollfd waiting {
        fds[0], POLLIN, 0
    };
    char c = 0;
    // The wait is up to 10 seconds for each byte; "7" and a newline give display ":7".
    while (poll(&waiting, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (!number.empty() && server_->stillRunning()) {
        display_ = ":" + number;
    } else {
        server_->stop();
    }
}

XvfbServer::~XvfbServer() {
    if (server_) {
        server_->stop();
    }
}
