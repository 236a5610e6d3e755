// A drop's directory tests from one path on, as one batch for the
// FileSystemWorker: a directory probe of its own, which reads a folder that
// many of the paths lie in once, and forgets it with the batch.
#pragma once

#include "filesystem/DirectoryProbe.h"
#include "filesystem/FileSystemBatch.h"
#include "logic/DirectoryTest.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DirectoryTestBatch : public FileSystemBatch {
public:
    // The paths from texts[first] on; `texts` is read on the caller's thread
    // only, while it waits for the batch.
    DirectoryTestBatch(const std::vector<std::u16string> &texts, std::size_t first);

    std::size_t size() const override { return answers_.size(); }
    void ask(std::size_t index) override;
    QString path(std::size_t index) const override;
    // The file system's bytes of each path, which the worker's questions
    // take as they come.
    void handOver() override;

    // The first `count` answers, once the worker has given them.
    std::vector<DirectoryTest> answers(std::size_t count) const;

    // Once the probe has read a folder, the paths after it that the listing
    // answers are looked up side by side, a thread for every so many of
    // them, up to the most: 32767 lookups on one thread cost a drop 2-3 ms.
    static constexpr std::size_t kPathsPerLookupThread = 2048;
    static constexpr int kMostLookupThreads = 8;

private:
    const char *bytesOf(std::size_t index) const;
    // The listing's answers for the paths from `from` on, up to the first of
    // another folder, which the worker then asks one by one as before.
    void answerAhead(std::size_t from);

    // Room for the bytes of this many units (three bytes a unit at most) and
    // their NUL at the end of the current block, which starts a new one if
    // need be.
    char *roomFor(std::size_t units);

    const std::vector<std::u16string> &texts_;
    const std::size_t first_;
    // The paths' bytes one after another, each ended by a NUL as the system
    // calls take them, in blocks that never move: the worker reads a path
    // while later ones are written. A block for each path would cost a
    // drop of 32767 files as many allocations.
    std::vector<std::unique_ptr<char[]>> blocks_;
    char *free_ = nullptr;
    std::size_t freeBytes_ = 0;
    std::vector<const char *> starts_;
    std::vector<std::uint32_t> lengths_;
    std::atomic<std::size_t> handedOver_{0};
    std::vector<DirectoryTest> answers_;
    DirectoryProbe probe_;
    // Answers found ahead, each DirectoryTest + 1 (0: none), for the paths
    // before aheadEnd_.
    std::vector<unsigned char> ahead_;
    std::size_t aheadEnd_ = 0;
};
