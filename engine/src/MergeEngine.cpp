// The three exported functions of the merge engine. The whole state is the
// output file and the separator mode; nothing is allocated, and loading the
// library runs none of this code.
#include "FileServices.h"

#include "Ravelox.h"

#include <string.h>

using ravelox::FileHandle;

namespace {

// Output is an open file (>= 0), or one of these two states.
constexpr FileHandle kUnopened = -2; // no myCFileOpen since the library was loaded
constexpr FileHandle kClosed = -1;

FileHandle Output = kUnopened;
int32_t Mode = RAVELOX_MODE_NONE;

constexpr size_t kBufferSize = 2048;

// Written without their terminating zeros.
constexpr char kOpeningRule[] = "\r\n------------------------------\r\n";
constexpr char kClosingRule[] = "\r\n------------------------------\r\n\r\n";
static_assert(sizeof kOpeningRule - 1 == 34 && sizeof kClosingRule - 1 == 36);

// A failed copy closes both files; the output must then never be closed or
// written again, since its descriptor number may soon belong to another file.
int16_t failCopy(FileHandle input, int16_t code) {
    ravelox::closeFile(input);
    ravelox::closeFile(Output);
    Output = kClosed;
    return code;
}

// One write of the whole text; a short write is reported, not ignored, since
// the output would silently lack bytes otherwise.
int16_t writeWhole(const void *bytes, size_t count) {
    intptr_t written = ravelox::writeBytes(Output, bytes, count);
    if (written < 0) {
        return RAVELOX_ERR_COPY_WRITE;
    }
    return static_cast<size_t>(written) == count ? RAVELOX_OK : RAVELOX_ERR_COPY_SHORT_WRITE;
}

// Texts go out from the call's own buffer, staged there with their zero.
int16_t writeStaged(char *buffer, const char *text, size_t length) {
    if (length + 1 > kBufferSize) {
        return writeWhole(text, length);
    }
    memcpy(buffer, text, length + 1);
    return writeWhole(buffer, length);
}

int16_t writeSeparatorBlock(char *buffer, const char *path) {
    int16_t result = RAVELOX_OK;
    if (Mode == RAVELOX_MODE_FILE_NAME) {
        result = writeStaged(buffer, kOpeningRule, sizeof kOpeningRule - 1);
        if (result == RAVELOX_OK) {
            result = writeStaged(buffer, path, strlen(path));
        }
    }
    if (result == RAVELOX_OK &&
        (Mode == RAVELOX_MODE_FILE_NAME || Mode == RAVELOX_MODE_SEPARATOR_LINE)) {
        result = writeStaged(buffer, kClosingRule, sizeof kClosingRule - 1);
    }
    return result;
}

} // namespace

extern "C" {

RAVELOX_API int16_t RAVELOX_CALL myCFileOpen(const char *path, int16_t mode, int16_t overwrite) {
    if (Output >= 0) {
        ravelox::closeFile(Output);
    }
    Output = kClosed;
    FileHandle created;
    if (!ravelox::createOutput(path, overwrite != 0, &created)) {
        return RAVELOX_ERR_OPEN_CREATE;
    }
    Output = created;
    Mode = mode;
    return RAVELOX_OK;
}

RAVELOX_API int16_t RAVELOX_CALL myCFileCopy(const char *path) {
    if (Output < 0) {
        return RAVELOX_ERR_COPY_NOT_OPENED;
    }
    FileHandle input;
    if (!ravelox::openInput(path, Output, &input)) {
        return RAVELOX_ERR_COPY_OPEN_INPUT;
    }
    char buffer[kBufferSize];
    int16_t result = writeSeparatorBlock(buffer, path);
    if (result != RAVELOX_OK) {
        return failCopy(input, result);
    }
    for (;;) {
        intptr_t got = ravelox::readChunk(input, buffer, kBufferSize);
        if (got < 0) {
            return failCopy(input, RAVELOX_ERR_COPY_READ);
        }
        if (got == 0) {
            ravelox::closeFile(input);
            return RAVELOX_OK;
        }
        result = writeWhole(buffer, static_cast<size_t>(got));
        if (result != RAVELOX_OK) {
            return failCopy(input, result);
        }
    }
}

RAVELOX_API int16_t RAVELOX_CALL myCFileClose(void) {
    if (Output == kUnopened) {
        return RAVELOX_ERR_CLOSE_NOT_OPENED;
    }
    if (Output >= 0) {
        ravelox::closeFile(Output);
    }
    Output = kClosed;
    return RAVELOX_OK;
}

} // extern "C"
