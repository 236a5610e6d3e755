// The merge engine's three functions as the window's logic calls them:
// paths as the controls hold them, results as the engine gives them.
#pragma once

#include <cstdint>
#include <string>

class MergeEngine {
public:
    virtual ~MergeEngine() = default;

    virtual int16_t myCFileOpen(const std::u16string &path, int16_t mode, int16_t overwrite) = 0;
    virtual int16_t myCFileCopy(const std::u16string &path) = 0;
    virtual int16_t myCFileClose() = 0;
};
