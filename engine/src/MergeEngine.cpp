// The exported functions of the merge engine. The whole state is the output
// file, the separator mode, the stop flag and what the last copy wrote;
// nothing is allocated, and loading the library runs none of this code.
#include "CopyWatch.h"
#include "FileServices.h"

#include "Ravelox.h"

#include <string.h>

using ravelox::CopyWatch;
using ravelox::FileHandle;
using ravelox::FileState;

namespace {

// Output is an open file (>= 0), or one of these two states.
constexpr FileHandle kUnopened = -2; // no myCFileOpen since the library was loaded
constexpr FileHandle kClosed = -1;

FileHandle Output = kUnopened;
int32_t Mode = RAVELOX_MODE_NONE;

// The output as the last copy left it (as the open left it before the first
// copy), so that a copy needs no look at it before it starts.
FileState OutputState;

// Whether the last copy that found an output open wrote any of its input's
// bytes, so that a caller can tell a stopped copy that wrote only its
// separator block from one that wrote part of its input.
bool LastCopyWroteInput = false;

// Set from any thread while a copy runs, so it is only ever touched through
// atomic loads and stores, which need neither a lock nor a runtime library.
int StopAsked = 0;
static_assert(__atomic_always_lock_free(sizeof StopAsked, 0));

bool stopAsked() {
    return __atomic_load_n(&StopAsked, __ATOMIC_ACQUIRE) != 0;
}

void setStopAsked(bool asked) {
    __atomic_store_n(&StopAsked, asked ? 1 : 0, __ATOMIC_RELEASE);
}

constexpr size_t kBufferSize = 2048;

// Written without their terminating zeros.
constexpr char kOpeningRule[] = "\r\n------------------------------\r\n";
constexpr char kClosingRule[] = "\r\n------------------------------\r\n\r\n";
static_assert(sizeof kOpeningRule - 1 == 34 && sizeof kClosingRule - 1 == 36);

// A failed copy closes both files; the output must then never be closed or
// written again, since its descriptor number may soon belong to another file.
// A failed close adds nothing to the copy's own failure, which the caller
// reports.
int16_t failCopy(FileHandle input, int16_t code) {
    ravelox::closeFile(input);
    ravelox::closeFile(Output);
    Output = kClosed;
    return code;
}

// One write of the whole text; a short write is reported, not ignored, since
// the output would silently lack bytes otherwise.
int16_t writeWhole(const void *bytes, size_t count, CopyWatch &watch) {
    intptr_t written = ravelox::writeBytes(Output, bytes, count);
    if (written < 0) {
        return RAVELOX_ERR_COPY_WRITE;
    }
    watch.countWritten(static_cast<size_t>(written));
    return static_cast<size_t>(written) == count ? RAVELOX_OK : RAVELOX_ERR_COPY_SHORT_WRITE;
}

// Texts go out from the call's own buffer, staged there with their zero.
int16_t writeStaged(char *buffer, const char *text, size_t length, CopyWatch &watch) {
    if (length + 1 > kBufferSize) {
        return writeWhole(text, length, watch);
    }
    memcpy(buffer, text, length + 1);
    return writeWhole(buffer, length, watch);
}

int16_t writeSeparatorBlock(char *buffer, const char *path, CopyWatch &watch) {
    int16_t result = RAVELOX_OK;
    if (Mode == RAVELOX_MODE_FILE_NAME) {
        result = writeStaged(buffer, kOpeningRule, sizeof kOpeningRule - 1, watch);
        if (result == RAVELOX_OK) {
            result = writeStaged(buffer, path, strlen(path), watch);
        }
    }
    if (result == RAVELOX_OK &&
        (Mode == RAVELOX_MODE_FILE_NAME || Mode == RAVELOX_MODE_SEPARATOR_LINE)) {
        result = writeStaged(buffer, kClosingRule, sizeof kClosingRule - 1, watch);
    }
    return result;
}

// The end of a copy whose reads and writes all succeeded: another program
// that changed the input makes what was read untrustworthy, one that changed
// the output, during the copy or since the last one ended, leaves it other
// than written, and an output that lost its last name (unlinked, renamed
// over, its folder removed) is gone with everything written. A state the
// system cannot give cannot vouch for the copy either.
int16_t finishCopy(FileHandle input, CopyWatch &watch) {
    if (watch.endsShortOfDoubtedSize()) {
        watch.settleSize(!ravelox::makesUpContents(input));
    }
    FileState now;
    if (watch.watchesInput() && (!ravelox::stateOf(input, &now) || watch.inputChanged(now))) {
        return failCopy(input, RAVELOX_ERR_COPY_READ);
    }
    if (watch.watchesOutput()) {
        if (!ravelox::stateOf(Output, &now) || watch.outputChanged(now)) {
            return failCopy(input, RAVELOX_ERR_COPY_WRITE);
        }
        OutputState = now;
    }
    ravelox::closeFile(input);
    return RAVELOX_OK;
}

} // namespace

extern "C" {

RAVELOX_API int16_t RAVELOX_CALL myCFileOpen(const char *path, int16_t mode, int16_t overwrite) {
    setStopAsked(false);
    if (Output >= 0) {
        ravelox::closeFile(Output);
    }
    Output = kClosed;
    LastCopyWroteInput = false;
    FileHandle created;
    if (!ravelox::createOutput(path, overwrite != 0, &created, &OutputState)) {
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
    LastCopyWroteInput = false;
    FileHandle input;
    FileState inputAtOpen;
    if (!ravelox::openInput(path, OutputState, &input, &inputAtOpen)) {
        return RAVELOX_ERR_COPY_OPEN_INPUT;
    }
    // A stop asked between two copies writes nothing of the next input.
    if (stopAsked()) {
        return failCopy(input, RAVELOX_ERR_COPY_STOPPED);
    }
    CopyWatch watch(inputAtOpen, OutputState);
    char buffer[kBufferSize];
    int16_t result = writeSeparatorBlock(buffer, path, watch);
    if (result != RAVELOX_OK) {
        return failCopy(input, result);
    }
    for (;;) {
        if (stopAsked()) {
            return failCopy(input, RAVELOX_ERR_COPY_STOPPED);
        }
        intptr_t got = ravelox::readChunk(input, buffer, watch.nextRead(kBufferSize));
        if (got < 0) {
            return failCopy(input, RAVELOX_ERR_COPY_READ);
        }
        if (got == 0) {
            return finishCopy(input, watch);
        }
        if (watch.wouldPassDoubtedSize(static_cast<size_t>(got))) {
            watch.settleSize(!ravelox::makesUpContents(input));
        }
        // Bytes beyond the size the input had at its open are refused before
        // they reach the output; the output then ends with that size exactly.
        if (watch.pastInputSize(static_cast<size_t>(got))) {
            return failCopy(input, RAVELOX_ERR_COPY_READ);
        }
        watch.countRead(static_cast<size_t>(got));
        const int64_t writtenBefore = watch.written();
        result = writeWhole(buffer, static_cast<size_t>(got), watch);
        LastCopyWroteInput = LastCopyWroteInput || watch.written() > writtenBefore;
        if (result != RAVELOX_OK) {
            return failCopy(input, result);
        }
    }
}

RAVELOX_API int16_t RAVELOX_CALL myCFileClose(void) {
    if (Output == kUnopened) {
        return RAVELOX_ERR_CLOSE_NOT_OPENED;
    }
    // A file system may report a write error only at the close (NFS, SMB,
    // FUSE); the output then lacks bytes the copies were told were written.
    // Closed either way: the descriptor is gone, and the next close gives 0.
    const bool closed = Output < 0 || ravelox::closeFile(Output);
    Output = kClosed;
    return closed ? RAVELOX_OK : RAVELOX_ERR_CLOSE_FAILED;
}

#if !defined(_WIN32)
RAVELOX_API int16_t RAVELOX_CALL myCFileStop(void) {
    setStopAsked(true);
    return RAVELOX_OK;
}

RAVELOX_API int16_t RAVELOX_CALL myCFileOutputState(struct RaveloxOutputState *state) {
    *state = RaveloxOutputState();
    state->lastCopyWroteInput = LastCopyWroteInput ? 1 : 0;
    if (Output < 0) {
        return RAVELOX_ERR_STATE_NOT_OPEN;
    }
    FileState now;
    if (!ravelox::stateOf(Output, &now)) {
        return RAVELOX_ERR_STATE_UNKNOWN;
    }
    state->device = now.device;
    state->inode = now.inode;
    state->links = now.links;
    state->size = now.size;
    return RAVELOX_OK;
}
#endif

} // extern "C"
