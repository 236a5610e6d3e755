// One folder's listing as a batch for the waiting room's worker, so that a
// folder on a mount that stopped answering holds the worker and not the
// window; what it read lives in the batch, which may outlive the wait.
#pragma once

#include "filesystem/FileSystemBatch.h"

#include <string>
#include <vector>

class FolderListingBatch : public FileSystemBatch {
public:
    explicit FolderListingBatch(std::u16string folder) : folder_(std::move(folder)) {}

    std::size_t size() const override { return 1; }
    void ask(std::size_t) override { names_ = read(folder_); }
    QString path(std::size_t) const override { return QString::fromStdU16String(folder_); }

    // Once answered.
    std::vector<std::u16string> takeNames() { return std::move(names_); }

    // The names of the folder's entries, "." and ".." left out, on the
    // calling thread; none when it cannot be read.
    static std::vector<std::u16string> read(const std::u16string &folder);

private:
    const std::u16string folder_;
    std::vector<std::u16string> names_;
};
