// A folder of its own under the user's temporary folder, for one run of the
// test program, removed with everything in it when the run ends.
#ifndef RAVELOX_SCRATCH_FOLDER_H
#define RAVELOX_SCRATCH_FOLDER_H

#include <string>

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    bool isValid() const { return !root_.empty(); }

    // The full path of name inside the folder; nothing is created.
    std::string path(const std::string &name) const;
    // Creates or replaces the file name with contents; returns its path.
    std::string writeFile(const std::string &name, const std::string &contents) const;
    std::string makeFolder(const std::string &name) const;

    // The whole file, read while others may hold it; "" when it cannot be read.
    static std::string readFile(const std::string &path);
    static bool exists(const std::string &path);

private:
    static void removeTree(const std::string &folder);

    std::string root_;
};

#endif
