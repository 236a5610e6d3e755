// Bounds the size of the files that this process writes while it lives, with
// SIGXFSZ ignored, so that a write beyond the bound comes back short or fails
// instead of killing the process.
#ifndef RAVELOX_FILE_SIZE_LIMIT_H
#define RAVELOX_FILE_SIZE_LIMIT_H

#include <signal.h>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct rlimit saved_ {};
    sighandler_t savedHandler_ = SIG_DFL;
};

#endif
