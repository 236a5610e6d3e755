// A drop's directory tests from one path on, as one batch for the
// FileSystemWorker: a directory probe of its own, which reads a folder that
// many of the paths lie in once, and forgets it with the batch.
#pragma once

#include "DirectoryProbe.h"
#include "DirectoryTest.h"
#include "FileSystemBatch.h"

#include <QByteArray>

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

class DirectoryTestBatch : public FileSystemBatch {
public:
    // The paths from texts[first] on; the worker reads `texts` until the
    // batch is answered or let go.
    DirectoryTestBatch(const std::vector<std::u16string> &texts, std::size_t first);

    std::size_t size() const override { return answers_.size(); }
    void ask(std::size_t index) override;
    QString path(std::size_t index) const override;
    void letGo() override;

    // The first `count` answers, once the worker has given them.
    std::vector<DirectoryTest> answers(std::size_t count) const;

private:
    // The file system's bytes of the paths are made a chunk at a time, on
    // the worker, while it may read the texts.
    static constexpr std::size_t kChunk = 256;
    bool encodeChunk(std::size_t index);

    std::mutex lentMutex_;
    const std::vector<std::u16string> *texts_;
    const std::size_t first_;
    std::vector<QByteArray> chunk_;
    std::vector<DirectoryTest> answers_;
    DirectoryProbe probe_;
};
