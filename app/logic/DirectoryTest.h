// What the directory test found for a path: a directory, anything else that
// exists, or why the path could not be examined.
#pragma once

enum class DirectoryTest {
    NotADirectory,
    Directory,
    // ENOENT, ENOTDIR: nothing by that name.
    DoesNotExist,
    // EACCES: a folder on the way may not be searched.
    CannotBeRead,
    // Any other failure (ELOOP, ENAMETOOLONG, EIO, ...).
    CannotBeExamined,
};
