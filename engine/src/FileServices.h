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

// Creates the output for writing, exclusively. Without replace it fails when
// any file of that name exists; with replace an existing file is emptied and
// reused, but only once nobody else holds it.
bool createOutput(const char *path, bool replace, FileHandle *output);

// Opens an input for reading, shared with other readers only. Fails for a
// directory and for the open output itself, under any name.
bool openInput(const char *path, FileHandle output, FileHandle *input);

// Reads up to count bytes: the number read, 0 at the end, -1 on failure.
intptr_t readChunk(FileHandle input, void *buffer, size_t count);

// Writes count bytes in one call: the number written, or -1 on failure.
intptr_t writeBytes(FileHandle output, const void *bytes, size_t count);

// Closes a file; there is nothing useful to do when that fails.
void closeFile(FileHandle file);

} // namespace ravelox

#endif
