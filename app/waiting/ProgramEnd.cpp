#include "ProgramEnd.h"

#include <cstdio>
#include <cstdlib>

namespace ProgramEnd {

void now() {
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

} // namespace ProgramEnd
