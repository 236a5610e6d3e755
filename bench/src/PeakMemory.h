// The peak resident size of a running process since its exec (VmHWM), in
// bytes; 0 when it cannot be read. What wait() reports is no use for this:
// a child inherits its parent's peak at exec.
#pragma once

#include <fstream>
#include <string>

inline double peakMemoryOf(const std::string &process) {
    std::ifstream status("/proc/" + process + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) * 1024.0;
        }
    }
    return 0.0;
}
