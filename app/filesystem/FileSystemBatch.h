// Questions to the file system about a row of paths, asked one after the
// other on FileSystemWorker's thread. A batch may be abandoned while one of
// its questions is blocked in the system: it owns everything its questions
// read and write, and lives for as long as the worker still holds it.
#pragma once

#include <QString>

#include <cstddef>

class FileSystemBatch {
public:
    virtual ~FileSystemBatch() = default;

    virtual std::size_t size() const = 0;
    // On the worker's thread, for index 0, 1, ... in turn; each answer goes
    // to a place of its own, which the user-interface thread reads only once
    // the worker has moved past it.
    virtual void ask(std::size_t index) = 0;
    // On the user-interface thread, while the worker may be asking: the path
    // that question `index` is about, as the screen shows it.
    virtual QString path(std::size_t index) const = 0;
    // On the user-interface thread, once the worker may ask, before the wait:
    // what the questions need of the caller's, made while the worker asks
    // the first of them. Never blocks.
    virtual void handOver() {}
};
