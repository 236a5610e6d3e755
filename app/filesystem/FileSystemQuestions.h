// The window's questions to the file system, as the platform operations ask
// them: the directory tests of the files coming in, as one batch each that a
// runner asks away from the user-interface thread, and the identities and
// stat of paths, which touch no control and keep nothing between calls, so
// that the merge asks them where the engine's calls run.
#pragma once

#include "filesystem/FileSystemBatchRunner.h"
#include "logic/DirectoryTest.h"
#include "logic/FileIdentities.h"
#include "logic/FilesAndListings.h"
#include "logic/PathStat.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class FileSystemQuestions {
public:
    explicit FileSystemQuestions(FileSystemBatchRunner &runner);

    std::vector<DirectoryTest> directoryTests(const std::vector<std::u16string> &paths,
                                              std::size_t first);
    static std::vector<std::optional<FileIdentities>>
    fileIdentities(const std::vector<std::u16string> &paths);
    // The identities, and the folders' listings read meanwhile on a thread
    // of their own, each in ranges where it can be: the guard's stats wait
    // on the file system far more than they work.
    static FilesAndListings identitiesAndListings(const std::vector<std::u16string> &paths,
                                                  const std::vector<std::u16string> &folders);
    static std::optional<PathStat> pathStat(const std::u16string &path);
    // A folder's entries: on the worker from the user-interface thread, with
    // its wait; read at once from any other thread.
    std::vector<std::u16string> folderEntries(const std::u16string &folder);

private:
    FileSystemBatchRunner &runner_;
};
