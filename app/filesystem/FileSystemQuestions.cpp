#include "filesystem/FileSystemQuestions.h"

#include "filesystem/DirectoryTestBatch.h"
#include "filesystem/FolderListingBatch.h"
#include "filesystem/SpreadIdentityFinder.h"
#include "pathtext/PathCodec.h"

#include <QCoreApplication>
#include <QThread>

#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <thread>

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

// From the user-interface thread the listing waits on the worker, as the
// directory tests do; from any other (the merge's, which waits already) it
// is read there.
std::vector<std::u16string> FileSystemQuestions::folderEntries(const std::u16string &folder) {
    const QCoreApplication *application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) {
        return FolderListingBatch::read(folder);
    }
    auto batch = std::make_shared<FolderListingBatch>(folder);
    std::vector<std::u16string> names;
    if (runner_.run(batch) == 1) {
        names = batch->takeNames();
    }
    runner_.discard(std::move(batch));
    return names;
}

std::vector<std::optional<FileIdentities>>
FileSystemQuestions::fileIdentities(const std::vector<std::u16string> &paths) {
    return SpreadIdentityFinder::identitiesOf(paths);
}

FilesAndListings
FileSystemQuestions::identitiesAndListings(const std::vector<std::u16string> &paths,
                                           const std::vector<std::u16string> &folders) {
    FilesAndListings asked;
    asked.listings.resize(folders.size());
    auto list = [&folders, &asked] {
        for (std::size_t i = 0; i < folders.size(); ++i) {
            asked.listings[i] = FolderListingBatch::read(folders[i]);
        }
    };
    std::optional<std::thread> lister;
    // Joined before the listings are handed on, and however the identities
    // end.
    struct Joined {
        std::optional<std::thread> &thread;
        void join() {
            if (thread) {
                thread->join();
                thread.reset();
            }
        }
        ~Joined() { join(); }
    } joined{lister};
    if (!folders.empty()) {
        try {
            lister.emplace(list);
        } catch (const std::system_error &) {
            list();
        }
    }
    asked.identities = SpreadIdentityFinder::identitiesOf(paths);
    joined.join();
    return asked;
}
