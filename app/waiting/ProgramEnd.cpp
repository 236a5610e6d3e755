#include "waiting/ProgramEnd.h"

#include "desktop/DisplayRelease.h"

#include <cstdio>
#include <cstdlib>

namespace ProgramEnd {

void now() {
    DisplayRelease::takeWindowsOffScreen();
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

} // namespace ProgramEnd
