// A folder of its own under a parent (normally /tmp), removed with
// everything in it when the object goes.
#pragma once

#include <string>

class TempFolder {
public:
    explicit TempFolder(const std::string &parent, const std::string &prefix = "rb");
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &path() const { return path_; }
    // Creates (if needed) and returns a subfolder.
    std::string subfolder(const std::string &name) const;

private:
    std::string path_;
};
