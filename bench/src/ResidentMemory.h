// The resident size of a running process now (VmRSS), in bytes; 0 when it
// cannot be read. Memory that the heap keeps after a free still counts, as
// it does for the system.
#pragma once

#include <fstream>
#include <string>

inline double residentMemoryOf(const std::string &process) {
    std::ifstream status("/proc/" + process + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) * 1024.0;
        }
    }
    return 0.0;
}
