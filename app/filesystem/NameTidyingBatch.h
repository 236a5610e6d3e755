// Full names handed over on the command line, tidied into the list's texts
// as the system resolves them (which may ask the file system about the
// folders on the way), as one batch for the FileSystemWorker.
#pragma once

#include "filesystem/FileSystemBatch.h"

#include <QByteArray>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class NameTidyingBatch : public FileSystemBatch {
public:
    // From a name's bytes to the list's text.
    using Tidying = std::function<std::u16string(const QByteArray &name)>;

    NameTidyingBatch(std::vector<QByteArray> names, Tidying tidy);

    std::size_t size() const override { return names_.size(); }
    void ask(std::size_t index) override;
    QString path(std::size_t index) const override;

    // The first `count` tidied names, once the worker has given them.
    std::vector<std::u16string> takeTidied(std::size_t count);

private:
    const std::vector<QByteArray> names_;
    const Tidying tidy_;
    std::vector<std::u16string> tidied_;
};
