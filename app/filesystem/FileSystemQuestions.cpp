#include "filesystem/FileSystemQuestions.h"

#include "filesystem/DirectoryTestBatch.h"
#include "filesystem/FileIdentityFinder.h"
#include "pathtext/PathCodec.h"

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

std::vector<std::optional<FileIdentities>>
FileSystemQuestions::fileIdentities(const std::vector<std::u16string> &paths) {
    FileIdentityFinder finder;
    std::vector<std::optional<FileIdentities>> identities;
    identities.reserve(paths.size());
    for (const std::u16string &path : paths) {
        identities.push_back(finder.identitiesOf(PathCodec::encode(path)));
    }
    return identities;
}
