// The merge engine through its C interface, as the program drives it:
// one open (replacing an output that exists), a copy per input, one close.
#pragma once

#include "MergeContender.h"

#include <cstdint>

class EngineContender : public MergeContender {
public:
    explicit EngineContender(int16_t mode) : mode_(mode) {}

    std::string name() const override;
    bool merge(const std::vector<std::string> &inputs, const std::string &output) override;

private:
    int16_t mode_;
};
