// Real, empty files for the list benchmarks, with names of mixed case,
// digits and extensions as a user's folder would have them, in a shuffled
// order: the order in which they are dropped. The drop's directory test
// examines each of them.
#pragma once

#include <string>
#include <vector>

class ListFileSet {
public:
    ListFileSet(const std::string &folder, std::size_t count);

    const std::vector<std::string> &paths() const { return paths_; }
    std::vector<std::u16string> droppedPaths() const;
    double meanPathLength() const;
    // One path a line, for a child process to drop.
    void writeList(const std::string &listPath) const;

private:
    std::vector<std::string> paths_;
};
