// What statvfs says of the file system that a path lies on.
#pragma once

struct FileSystemCheck {
    // statvfs answered.
    bool known = false;
    // No block is left for this user.
    bool full = false;
    // Mounted read-only.
    bool readOnly = false;
};
