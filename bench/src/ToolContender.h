// A command-line tool that a user might join files with instead, run as its
// own process with its standard output sent to the output file.
#pragma once

#include "MergeContender.h"

class ToolContender : public MergeContender {
public:
    explicit ToolContender(std::vector<std::string> command) : command_(std::move(command)) {}

    std::string name() const override;
    bool merge(const std::vector<std::string> &inputs, const std::string &output) override;

private:
    std::vector<std::string> command_;
};
