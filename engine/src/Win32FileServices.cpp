// File services on Windows. The sharing rules are the system's own: the output
// is opened with no sharing at all, an input shared with readers only, so the
// output cannot be opened again as an input while it is being written.
#include "FileServices.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace ravelox {
namespace {

HANDLE handleOf(FileHandle file) {
    return reinterpret_cast<HANDLE>(file);
}

// Handles that CreateFileA returns are small positive values, which keeps
// them apart from the engine's negative states.
bool keep(HANDLE handle, FileHandle *file) {
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    *file = reinterpret_cast<FileHandle>(handle);
    return true;
}

int64_t combined(DWORD high, DWORD low) {
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

// Only equality matters, so the 100-nanosecond steps of a FILETIME stay as
// they are: dividing 64-bit numbers would pull in libgcc's helpers.
FileTime timeOf(const FILETIME &time) {
    return {combined(time.dwHighDateTime, time.dwLowDateTime), 0};
}

} // namespace

bool createOutput(const char *path, bool replace, FileHandle *output, FileState *outputState) {
    // CREATE_ALWAYS empties an existing file in place, and only once the
    // open has passed the sharing check: a file that someone holds fails
    // the open and is left untouched.
    HANDLE handle =
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, replace ? CREATE_ALWAYS : CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!keep(handle, output)) {
        return false;
    }
    if (!stateOf(*output, outputState)) {
        *outputState = FileState();
    }
    if (outputState->regular) {
        outputState->size = 0;
    }
    return true;
}

bool openInput(const char *path, const FileState &, FileHandle *input, FileState *inputState) {
    // Without FILE_FLAG_BACKUP_SEMANTICS a directory cannot be opened, and
    // the output's share mode of 0 refuses it under any of its names.
    HANDLE handle = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!keep(handle, input)) {
        return false;
    }
    if (!stateOf(*input, inputState)) {
        *inputState = FileState();
    }
    return true;
}

// A disk file's size is always its contents here.
bool makesUpContents(FileHandle) {
    return false;
}

// The sharing modes already keep every other writer out; the same state is
// taken here so that the copy is checked alike everywhere. There is no
// change time, and a disk file's size is always its contents.
bool stateOf(FileHandle file, FileState *state) {
    if (GetFileType(handleOf(file)) != FILE_TYPE_DISK) {
        *state = FileState();
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handleOf(file), &info)) {
        return false;
    }
    state->regular = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    state->sizeIsContent = true;
    state->size = combined(info.nFileSizeHigh, info.nFileSizeLow);
    state->modified = timeOf(info.ftLastWriteTime);
    state->changed = FileTime();
    state->links = info.nNumberOfLinks;
    return true;
}

intptr_t readChunk(FileHandle input, void *buffer, size_t count) {
    DWORD got = 0;
    if (!ReadFile(handleOf(input), buffer, static_cast<DWORD>(count), &got, nullptr)) {
        return -1;
    }
    return static_cast<intptr_t>(got);
}

intptr_t writeBytes(FileHandle output, const void *bytes, size_t count) {
    DWORD written = 0;
    if (!WriteFile(handleOf(output), bytes, static_cast<DWORD>(count), &written, nullptr)) {
        return -1;
    }
    return static_cast<intptr_t>(written);
}

bool closeFile(FileHandle file) {
    return CloseHandle(handleOf(file)) != 0;
}

} // namespace ravelox
