// One way of joining a list of input files into one output file, timed
// against the others on the same inputs.
#pragma once

#include <string>
#include <vector>

class MergeContender {
public:
    virtual ~MergeContender() = default;

    virtual std::string name() const = 0;
    // Builds the output from the inputs, in order; false on any failure.
    virtual bool merge(const std::vector<std::string> &inputs, const std::string &output) = 0;
};
