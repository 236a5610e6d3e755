// The child side of the memory measurement: the real window, one real drop
// (a QDropEvent carrying a text/uri-list, as from a file manager) of the listed
// files onto the list, a painted frame, and then the end. It reports the
// list's item count and its own peak resident size in bytes.
#pragma once

#include <string>

class MemoryProbe {
public:
    // Prints the item count and the peak resident size in bytes; 0 on success.
    static int run(int argc, char **argv, const std::string &listPath);
};
