// Names handed over on the command line, tidied as the system resolves them
// (which may ask the file system about the folders on the way), as one batch
// for the FileSystemWorker.
#pragma once

#include "FileSystemBatch.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class NameTidyingBatch : public FileSystemBatch {
public:
    using Tidying = std::function<std::u16string(const std::u16string &name)>;

    NameTidyingBatch(std::vector<std::u16string> names, Tidying tidy);

    std::size_t size() const override { return names_.size(); }
    void ask(std::size_t index) override;
    QString path(std::size_t index) const override;

    // The first `count` tidied names, once the worker has given them.
    std::vector<std::u16string> takeTidied(std::size_t count);

private:
    const std::vector<std::u16string> names_;
    const Tidying tidy_;
    std::vector<std::u16string> tidied_;
};
