// A merge engine that is never asked to merge: the list benchmarks drive the
// window without the shared library.
#pragma once

#include "logic/EngineCalls.h"

class NullMergeEngine : public EngineCalls {
public:
    int16_t myCFileOpen(const std::u16string &, SeparatorMode, int16_t) override { return 0; }
    int16_t myCFileCopy(const std::u16string &) override { return 0; }
    int16_t myCFileClose() override { return 0; }
};
