/*
 * Opens the output, copies inputs in order until one fails, then closes.
 */
#include "EngineContender.h"

#include "Ravelox.h"

std::string EngineContender::name() const {
    return "engine mode " + std::to_string(mode_);
}

bool EngineContender::merge(const std::vector<std::string> &inputs, const std::string &output) {
    if (myCFileOpen(output.c_str(), mode_, 1) != RAVELOX_OK) {
        return false;
    }
    bool copied = true;
    for (const std::string &input : inputs) {
        if (myCFileCopy(input.c_str()) != RAVELOX_OK) {
            copied = false;
            break;
        }
    }
    // The close stands first in the test, so it runs after a failed copy too.
    return myCFileClose() == RAVELOX_OK && copied;
}
