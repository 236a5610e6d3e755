// The limit under the engine's own rules: a bare loop that makes exactly the
// system calls the engine makes, in the same order and with the same flags
// (open, lock, fcntl, fstat per file; 2048-byte reads; one write per chunk,
// per separator text and for the path; one fstat of the input and one of the
// output at the end of each copy; close), and nothing else. What the
// engine costs beyond this is the engine's own overhead.
#pragma once

#include "MergeContender.h"

class EngineSyscallLoop : public MergeContender {
public:
    explicit EngineSyscallLoop(int mode) : mode_(mode) {}

    std::string name() const override;
    bool merge(const std::vector<std::string> &inputs, const std::string &output) override;

private:
    int mode_;
};
