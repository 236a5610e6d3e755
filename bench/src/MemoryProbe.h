// The child side of the memory measurement: the real window, one real drop
// (a QDropEvent carrying a text/uri-list, as from a file manager) of the listed
// files onto the list, a painted frame, and then the end. It reports the
// list's item count and its own peak resident size in bytes. With the
// list's history asked for, it then sorts the list `kSorts` times, clears it
// and reports as well what the resident size grew by since the drop: what
// the changes that can be undone hold.
#pragma once

#include <string>

class MemoryProbe {
public:
    static constexpr int kSorts = 100;

    // Prints the item count after the drop, the peak resident size in bytes
    // and, with the history, what it added; 0 on success.
    static int run(int argc, char **argv, const std::string &listPath, bool withHistory);
};
