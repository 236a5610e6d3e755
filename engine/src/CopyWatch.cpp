/*
 * Weighs the states taken before the copy against running byte counts; a doubted size must be
 * settled before pastInputSize or inputChanged can rely on it.
 */
#include "CopyWatch.h"

namespace ravelox {

size_t CopyWatch::nextRead(size_t chunk) const {
    // For a bounded input of 5000 bytes and a chunk of 2048, the reads ask for 2048, 2048, 904,
    // then 2048 again.
    const int64_t rest = input_.size - read_;
    if (bounded() && rest > 0 && rest < static_cast<int64_t>(chunk)) {
        return static_cast<size_t>(rest);
    }
    return chunk;
}

bool CopyWatch::pastInputSize(size_t bytes) const {
    return bounded() && read_ + static_cast<int64_t>(bytes) > input_.size;
}

bool CopyWatch::wouldPassDoubtedSize(size_t bytes) const {
    return sizeInDoubt_ && read_ + static_cast<int64_t>(bytes) > input_.size;
}

bool CopyWatch::endsShortOfDoubtedSize() const {
    return sizeInDoubt_ && read_ != input_.size;
}

void CopyWatch::settleSize(bool sizeIsContent) {
    // True makes bounded() hold from here on; false leaves reads unlimited and skips the length
    // comparison in inputChanged.
    input_.sizeIsContent = sizeIsContent;
    sizeInDoubt_ = false;
}

bool CopyWatch::inputChanged(const FileState &now) const {
    if (!input_.regular) {
        return false;
    }
    return now.size != input_.size || now.modified != input_.modified ||
           now.changed != input_.changed || (input_.sizeIsContent && read_ != input_.size);
}

bool CopyWatch::outputChanged(const FileState &now) const {
    // Starting at 100 bytes with 50 written, anything but 150 counts as changed.
    return output_.regular && (now.size != output_.size + written_ || now.links == 0);
}

} // namespace ravelox
