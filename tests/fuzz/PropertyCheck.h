// A failed property in a fuzz target: name it and abort, so that libFuzzer
// keeps the input as a reproducer and the replay test fails.
#pragma once

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void propertyFailed(const char *property, const char *file, int line) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, property);
    std::abort();
}

#define PROPERTY(condition)                                                                        \
    ((condition) ? static_cast<void>(0) : propertyFailed(#condition, __FILE__, __LINE__))
