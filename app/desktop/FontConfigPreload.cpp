/*
 * Loads fontconfig on a thread that wait joins at most once, so repeated calls return.
 */
#include "desktop/FontConfigPreload.h"

#include <fontconfig/fontconfig.h>

FontConfigPreload::FontConfigPreload() : loading_([] { FcInit(); }) {}

FontConfigPreload::~FontConfigPreload() {
    wait();
}

void FontConfigPreload::wait() {
    if (loading_.joinable()) {
        loading_.join();
    }
}
