// A set of input files of one size in one folder, named so that any of them
// can be found again from the folder and its number alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class InputFileSet {
public:
    // Writes count files of size bytes each (pseudo-random contents).
    static InputFileSet create(const std::string &folder, std::size_t count, std::uint64_t size);
    // The same set, already on disk.
    static InputFileSet existing(const std::string &folder, std::size_t count, std::uint64_t size);
    static std::string pathOf(const std::string &folder, std::size_t index);

    const std::vector<std::string> &paths() const { return paths_; }
    std::uint64_t fileSize() const { return size_; }
    std::uint64_t totalBytes() const { return size_ * paths_.size(); }
    std::uint64_t totalPathBytes() const;
    // Reads every file once, so that all contenders start from a warm page cache.
    void warm() const;

private:
    std::vector<std::string> paths_;
    std::uint64_t size_ = 0;
};
