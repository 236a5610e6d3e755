// Tells whether another program changed the input or the output while one
// copy ran. The input must end as it was opened and have given exactly its
// size; the output must have grown by exactly what the copy wrote, and must
// still have a name: one that nobody can reach any more holds the bytes for
// no one. Files that are not regular are not compared.
//
// A regular input whose size is its content is also never read past the
// size it had when opened: a file that keeps growing while it is copied (a
// name of the output itself that the system cannot tell apart from another
// file) would otherwise grow the output without end.
//
// A regular input that occupies no storage may be one whose file system
// makes its contents up when read (/proc, /sys). Whether its size is its
// content is asked of the file system only once its bytes and its size
// disagree, so that an empty file, or a sparse one, costs no call.
#ifndef RAVELOX_COPY_WATCH_H
#define RAVELOX_COPY_WATCH_H

#include "FileServices.h"

namespace ravelox {

class CopyWatch {
public:
    CopyWatch(const FileState &inputAtOpen, const FileState &outputAtStart)
        : input_(inputAtOpen), output_(outputAtStart),
          sizeInDoubt_(inputAtOpen.regular && !inputAtOpen.sizeIsContent) {}

    // How many bytes the next read asks for, at most chunk: no more than the
    // rest of a bounded input, and a whole chunk once none is left, so that
    // the read finds the end or the growth.
    size_t nextRead(size_t chunk) const;
    // Whether bytes more read would take a bounded input past its size.
    bool pastInputSize(size_t bytes) const;
    // Whether the file system must now say if the size is the content: bytes
    // more read would pass it, or the input ended short of it.
    bool wouldPassDoubtedSize(size_t bytes) const;
    bool endsShortOfDoubtedSize() const;
    void settleSize(bool sizeIsContent);

    void countRead(size_t bytes) { read_ += static_cast<int64_t>(bytes); }
    void countWritten(size_t bytes) { written_ += static_cast<int64_t>(bytes); }
    int64_t written() const { return written_; }

    bool watchesInput() const { return input_.regular; }
    bool watchesOutput() const { return output_.regular; }
    bool inputChanged(const FileState &now) const;
    bool outputChanged(const FileState &now) const;

private:
    bool bounded() const { return input_.regular && input_.sizeIsContent; }

    FileState input_;
    FileState output_;
    int64_t read_ = 0;
    int64_t written_ = 0;
    bool sizeInDoubt_;
};

} // namespace ravelox

#endif
