// The fewest system calls that the engine's rules allow: per input an open
// (non-blocking, so that a FIFO cannot stall it), one fstat to refuse
// directories and the output itself, the shared lock, the 2048-byte reads,
// one write per chunk, separator text and path, one fstat of the input and one
// of the output after the last read, to see that nobody else changed them,
// and the close. The output's identity is taken once, when it is created,
// its size is carried from one copy's end to the next, and an input is switched back
// to blocking only when it is not a regular file (O_NONBLOCK does nothing to
// reads of a regular file).
#pragma once

#include "MergeContender.h"

class MinimalSyscallLoop : public MergeContender {
public:
    explicit MinimalSyscallLoop(int mode) : mode_(mode) {}

    std::string name() const override;
    bool merge(const std::vector<std::string> &inputs, const std::string &output) override;

private:
    int mode_;
};
