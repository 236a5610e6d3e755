/*
 * Runs each case body against one shared failure text, cleared before the body and read after it,
 * so an unmet expectation marks the case as failed without stopping it.
 */
#include "CaseTally.h"

#include <stdio.h>

void CaseTally::run(const std::string &name, const std::function<void(CaseTally &)> &body) {
    failure_.clear();
    body(*this);
    if (failure_.empty()) {
        ++passed_;
        printf("PASS   %s\n", name.c_str());
    } else {
        ++failed_;
        printf("FAIL   %s: %s\n", name.c_str(), failure_.c_str());
    }
    fflush(stdout);
}

void CaseTally::expect(bool ok, const std::string &what) {
    if (!ok && failure_.empty()) {
        failure_ = what;
    }
}

void CaseTally::expectCode(int actual, int expected, const std::string &call) {
    expect(actual == expected,
           call + " returned " + std::to_string(actual) + ", expected " + std::to_string(expected));
}

int CaseTally::finish() const {
    printf("%d passed, %d failed\n", passed_, failed_);
    // A run in which no case passed also returns 1, so an empty run does not count as success.
    return failed_ == 0 && passed_ > 0 ? 0 : 1;
}
