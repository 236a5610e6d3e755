// The file services that the merge logic is built on, one implementation per
// platform. The output is opened with no sharing and an input for readers
// only; how each platform gets those rules is its implementation's business.
#ifndef RAVELOX_FILE_SERVICES_H
#define RAVELOX_FILE_SERVICES_H

#include <stddef.h>
#include <stdint.h>

namespace ravelox {

// An open file: a descriptor or a handle, always >= 0 while open.
using FileHandle = intptr_t;

// A point in time as the file system keeps it.
struct FileTime {
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    bool operator==(const FileTime &) const = default;
};

// What a copy compares to tell whether another program changed a file under
// it. Only regular files are compared. The size counts the file's bytes only
// where storage backs it: /proc and /sys files report 0 or a page and deliver
// a text of another length. A file without storage is taken at its size until
// what it delivers disagrees (see makesUpContents).
struct FileState {
    bool regular = false;
    bool sizeIsContent = false;
    int64_t size = 0;
    FileTime modified;
    FileTime changed;
    // Which file this is, where the platform needs to tell two names of one
    // file apart itself; 0 where its sharing rules do that.
    uint64_t device = 0;
    uint64_t inode = 0;
    // The names that lead to the file; 0 once every one is gone (unlinked,
    // another file renamed over it, its folder removed).
    uint64_t links = 1;
};

// Creates the output for writing, exclusively. Without replace it fails when
// any file of that name exists; with replace an existing file is emptied and
// reused, but only once nobody else holds it, while a new file is left as
// made. Where others can still write it, every write lands at the file's
// current end. Gives the output's state as the open leaves it: a regular
// output is empty then, whatever size the system reports.
bool createOutput(const char *path, bool replace, FileHandle *output, FileState *outputState);

// Opens an input for reading, shared with other readers only. Fails for a
// directory and for the open output itself (whose state the open gave),
// under any name. Gives the state of the input as opened; a state that
// cannot be taken is left as not regular.
bool openInput(const char *path, const FileState &output, FileHandle *input, FileState *inputState);

// Whether the file system of a regular input makes its files' contents up
// when they are read, so that their sizes say nothing of what they deliver.
bool makesUpContents(FileHandle input);

// The file's state now; false when the system cannot tell.
bool stateOf(FileHandle file, FileState *state);

// Reads up to count bytes: the number read, 0 at the end, -1 on failure.
intptr_t readChunk(FileHandle input, void *buffer, size_t count);

// Writes count bytes in one call: the number written, or -1 on failure.
intptr_t writeBytes(FileHandle output, const void *bytes, size_t count);

// Closes a file. False when the system reports that the close failed, as a
// network or FUSE file system does with a write error it reports late; the
// file is closed either way.
bool closeFile(FileHandle file);

} // namespace ravelox

#endif
