#include "CopyWatch.h"

namespace ravelox {

bool CopyWatch::inputChanged(const FileState &now) const {
    if (!input_.regular) {
        return false;
    }
    return now.size != input_.size || now.modified != input_.modified ||
           now.changed != input_.changed || (input_.sizeIsContent && read_ != input_.size);
}

bool CopyWatch::outputChanged(const FileState &now) const {
    return output_.regular && now.size != output_.size + written_;
}

} // namespace ravelox
