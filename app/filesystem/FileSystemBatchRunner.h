// Whoever asks a FileSystemBatch's questions (on a thread of its own, while
// the window waits): the questions to the file system hand their batches
// over through this, so that they need not know how the waiting is done.
#pragma once

#include "filesystem/FileSystemBatch.h"

#include <cstddef>
#include <memory>

class FileSystemBatchRunner {
public:
    virtual ~FileSystemBatchRunner() = default;

    // Asks the batch's questions in order and returns how many were
    // answered: all of them, or fewer when the user chose not to wait.
    virtual std::size_t run(const std::shared_ptr<FileSystemBatch> &batch) = 0;
    // Frees a batch whose answers have been taken, where it costs the
    // window least.
    virtual void discard(std::shared_ptr<FileSystemBatch> batch) = 0;
};
