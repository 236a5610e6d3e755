// What a merge must have written, as a digest: read back from its output,
// or made from the inputs and the separator blocks of the mode.
#pragma once

#include <QByteArray>

#include <string>
#include <vector>

namespace OutputCheck {

// Empty when the file cannot be read.
QByteArray digestOfFile(const std::string &path);
QByteArray expectedDigest(const std::vector<std::string> &inputs, int mode);

} // namespace OutputCheck
