// A virtual X server of the benchmark's own, on a display number that the
// server picks itself, stopped when the object goes.
#pragma once

#include <memory>
#include <string>

class ChildProcess;

class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    bool running() const { return !display_.empty(); }
    // ":N", or empty when the server could not be started.
    const std::string &display() const { return display_; }

private:
    std::unique_ptr<ChildProcess> server_;
    std::string display_;
};
