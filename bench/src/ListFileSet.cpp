/*
 * Creates empty files with generated names in one folder and keeps their paths in shuffled order.
 * The constructor does all the work; the other methods read the stored order, so the UTF-16 paths
 * and the written list agree with it.
 */
#include "ListFileSet.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <unistd.h>

ListFileSet::ListFileSet(const std::string &folder, std::size_t count) {
    static const char *const kExtensions[] = {".txt", ".log", ".csv", ".TXT", ".dat", ""};
    static const char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
    std::filesystem::create_directories(folder);
    // The fixed seed repeats the same sequence of random numbers on each run, so runs stay
    // comparable.
    std::mt19937 random(1503);
    paths_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Full paths of 44 to 90 characters, as under a user's home folder,
        // whatever the length of the benchmark's own folder.
        const std::size_t target = 44 + random() % 47;
        // Slash, underscore with five digits, and the longest extension. With a folder of 20
        // characters this is 31, so a target of 60 leaves 29 random letters. The test below keeps
        // the unsigned subtraction from wrapping and leaves at least 4 letters under a long
        // folder.
        const std::size_t fixed = folder.size() + 1 + 6 + 4;
        const std::size_t length = target > fixed + 4 ? target - fixed : 4;
        std::string name;
        for (std::size_t k = 0; k < length; ++k) {
            name += kLetters[random() % (sizeof kLetters - 1)];
        }
        char number[32];
        // The index makes each name unique, even if the random letters repeat.
        std::snprintf(number, sizeof number, "_%05zu", i);
        name += number;
        name += kExtensions[random() % std::size(kExtensions)];
        const std::string path = folder + "/" + name;
        // A file left by an earlier run is emptied and reused.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            throw std::runtime_error("cannot create " + path);
        }
        close(fd);
        paths_.push_back(path);
    }
    std::shuffle(paths_.begin(), paths_.end(), random);
}

double ListFileSet::meanPathLength() const {
    double total = 0.0;
    for (const std::string &path : paths_) {
        total += static_cast<double>(path.size());
    }
    return paths_.empty() ? 0.0 : total / static_cast<double>(paths_.size());
}

std::vector<std::u16string> ListFileSet::droppedPaths() const {
    std::vector<std::u16string> dropped;
    dropped.reserve(paths_.size());
    for (const std::string &path : paths_) {
        dropped.push_back(QString::fromStdString(path).toStdU16String());
    }
    return dropped;
}

void ListFileSet::writeList(const std::string &listPath) const {
    std::ofstream list(listPath);
    for (const std::string &path : paths_) {
        list << path << '\n';
    }
}
