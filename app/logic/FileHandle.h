// A file as the kernel's file handles name it (name_to_handle_at), with the
// UUID of its file system: two names with equal handles on one file system
// name one file, and unequal handles never do. An overlay's handle of a name
// holds its layer file's handle and that layer's UUID.
#pragma once

#include <array>
#include <string>

struct FileHandle {
    int type = 0;
    std::string bytes;
    // All zeros when the file system tells none.
    std::array<unsigned char, 16> fileSystem{};

    bool fileSystemKnown() const { return fileSystem != std::array<unsigned char, 16>{}; }
};
