// A merge by a bare loop of system calls that follows the rules of one
// kind in LoopRules.h, and nothing else.
#pragma once

#include "LoopRules.h"
#include "MergeContender.h"

#include <sys/types.h>

struct stat;

class ReferenceLoop : public MergeContender {
public:
    ReferenceLoop(LoopKind kind, int mode) : kind_(kind), mode_(mode) {}

    std::string name() const override;
    bool merge(const std::vector<std::string> &inputs, const std::string &output) override;

private:
    struct Output;
    struct Input;

    bool has(LoopRule rule) const { return follows(kind_, rule); }
    bool openOutput(const char *path, Output &out) const;
    bool openInput(const char *path, const Output &out, Input &in) const;
    bool makeBlocking(int fd, int openFlags) const;
    bool writeText(int fd, char *buffer, const char *text, std::size_t length) const;
    bool copyChunks(Input &in, Output &out, char *buffer, off_t &bytesWritten) const;
    bool copy(const std::string &path, Output &out) const;

    void settleSize(Input &in) const;

    LoopKind kind_;
    int mode_;
};
