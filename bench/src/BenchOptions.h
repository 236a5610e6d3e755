// What one run of the benchmark measures and where it works.
#pragma once

#include <string>

struct BenchOptions {
    // A short run of every group on small inputs: for CI, which checks that
    // nothing crashes and every output is right, never a timing.
    bool smoke = false;
    // The benchmark's own temporary folder, removed at the end.
    std::string work;
    // Folder of the benchmark itself, the program and the bare window.
    std::string binDir;
    // The benchmark's own executable, for runs in a child process.
    std::string selfPath;

    int repetitions(int full) const { return smoke ? 1 : full; }
};
