// Tells whether another program changed the input or the output while one
// copy ran. The input must end as it was opened and have given exactly its
// size; the output must have grown by exactly what the copy wrote. Files that
// are not regular are not compared.
#ifndef RAVELOX_COPY_WATCH_H
#define RAVELOX_COPY_WATCH_H

#include "FileServices.h"

namespace ravelox {

class CopyWatch {
public:
    CopyWatch(const FileState &inputAtOpen, const FileState &outputAtStart)
        : input_(inputAtOpen), output_(outputAtStart) {}

    void countRead(size_t bytes) { read_ += static_cast<int64_t>(bytes); }
    void countWritten(size_t bytes) { written_ += static_cast<int64_t>(bytes); }

    bool watchesInput() const { return input_.regular; }
    bool watchesOutput() const { return output_.regular; }
    bool inputChanged(const FileState &now) const;
    bool outputChanged(const FileState &now) const;

private:
    FileState input_;
    FileState output_;
    int64_t read_ = 0;
    int64_t written_ = 0;
};

} // namespace ravelox

#endif
