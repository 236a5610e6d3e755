/*
 * Control goes from request() to the stored replacement or, when that is empty, to now().
 */
#include "waiting/ProgramEnd.h"

#include "desktop/DisplayRelease.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace ProgramEnd {

namespace {

std::function<void()> &standIn() {
    static std::function<void()> instead;
    return instead;
}

} // namespace

void now() {
    DisplayRelease::takeWindowsOffScreen();
    // _Exit() need not flush stdio, so buffered output could be lost without this.
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

void request() {
    if (standIn()) {
        standIn()();
        return;
    }
    now();
}

void replaceForTests(std::function<void()> instead) {
    standIn() = std::move(instead);
}

} // namespace ProgramEnd
