/* An engine as older builds made it: the three functions and no stop, each
 * succeeding at once. */
#include "Ravelox.h"

int16_t myCFileOpen(const char *path, int16_t mode, int16_t overwrite) {
    (void)path;
    (void)mode;
    (void)overwrite;
    return RAVELOX_OK;
}

int16_t myCFileCopy(const char *path) {
    (void)path;
    return RAVELOX_OK;
}

int16_t myCFileClose(void) {
    return RAVELOX_OK;
}
