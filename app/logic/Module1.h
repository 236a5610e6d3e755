// Splitting a full path into its parts, for proposing an output path.
#pragma once

#include <cstdint>
#include <string>

namespace Module1 {

// Splits a path of the form X:\dir\file.ext into drive ("X:"), directory
// ("\dir\"), file name, base name and extension (without its full stop).
// Gives 0, or -1 without writing any part when the path has no ":\" at its
// second character or ends with a backslash.
int16_t SplitPath(const std::u16string &path, std::u16string &drive, std::u16string &directory,
                  std::u16string &fileName, std::u16string &baseName, std::u16string &extension);

// The same for a path whose folders are separated by "/": the directory runs
// up to and including the last "/". Gives -1, writing nothing, when the path
// holds no "/".
int16_t SplitSlashPath(const std::u16string &path, std::u16string &directory,
                       std::u16string &fileName, std::u16string &baseName,
                       std::u16string &extension);

} // namespace Module1
