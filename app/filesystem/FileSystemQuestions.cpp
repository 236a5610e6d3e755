#include "filesystem/FileSystemQuestions.h"

#include "filesystem/DirectoryTestBatch.h"
#include "filesystem/SpreadIdentityFinder.h"
#include "pathtext/PathCodec.h"

#include <dirent.h>
#include <string_view>
#include <sys/stat.h>

FileSystemQuestions::FileSystemQuestions(FileSystemBatchRunner &runner) : runner_(runner) {}

// Each batch has a directory probe of its own: what it learns of a folder
// holds for the answers of one batch, which the handler asks for again after
// each box.
std::vector<DirectoryTest>
FileSystemQuestions::directoryTests(const std::vector<std::u16string> &paths, std::size_t first) {
    auto batch = std::make_shared<DirectoryTestBatch>(paths, first);
    std::vector<DirectoryTest> answers = batch->answers(runner_.run(batch));
    runner_.discard(std::move(batch));
    return answers;
}

std::optional<PathStat> FileSystemQuestions::pathStat(const std::u16string &path) {
    struct stat st;
    if (::stat(PathCodec::encode(path).constData(), &st) != 0) {
        return std::nullopt;
    }
    return PathStat{{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)},
                    static_cast<std::uint64_t>(st.st_size)};
}

std::vector<std::u16string> FileSystemQuestions::folderEntries(const std::u16string &folder) {
    std::vector<std::u16string> names;
    DIR *listing = ::opendir(PathCodec::encode(folder).constData());
    if (listing == nullptr) {
        return names;
    }
    while (const dirent *entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(PathCodec::decodeToUtf16(QByteArrayView(name.data(), name.size())));
        }
    }
    ::closedir(listing);
    return names;
}

std::vector<std::optional<FileIdentities>>
FileSystemQuestions::fileIdentities(const std::vector<std::u16string> &paths) {
    return SpreadIdentityFinder::identitiesOf(paths);
}
