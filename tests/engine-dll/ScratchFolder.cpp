/*
 * Gives the tests a temporary folder of their own, created on construction and removed with its
 * contents on destruction. If creation fails, root_ stays empty, and the folder must be checked
 * before paths are built from it. The helpers that create something return its full path, or an
 * empty string on failure.
 */
#include "ScratchFolder.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

ScratchFolder::ScratchFolder() {
    char temp[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof temp, temp);
    // GetTempPathA returns 0 on failure and the needed size when the buffer is too short; in both
    // cases temp holds no usable path.
    if (length == 0 || length > MAX_PATH) {
        return;
    }
    std::string root = std::string(temp) + "ravelox-dll-test-" +
                       std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount());
    // Creation fails if the name already exists, so root_ never names a folder that this object
    // did not make and would later delete.
    if (CreateDirectoryA(root.c_str(), nullptr)) {
        root_ = root;
    }
}

ScratchFolder::~ScratchFolder() {
    if (isValid()) {
        removeTree(root_);
    }
}

std::string ScratchFolder::path(const std::string &name) const {
    return root_ + "\\" + name;
}

std::string ScratchFolder::writeFile(const std::string &name, const std::string &contents) const {
    std::string full = path(name);
    HANDLE file = CreateFileA(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    bool ok =
        file != INVALID_HANDLE_VALUE &&
        WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr) &&
        written == contents.size();
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    return ok ? full : std::string();
}

std::string ScratchFolder::makeFolder(const std::string &name) const {
    std::string full = path(name);
    return CreateDirectoryA(full.c_str(), nullptr) ? full : std::string();
}

std::string ScratchFolder::readFile(const std::string &path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // An unreadable file gives the same empty string as an empty one.
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::string contents;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        contents.append(chunk, got);
    }
    CloseHandle(file);
    return contents;
}

bool ScratchFolder::exists(const std::string &path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void ScratchFolder::removeTree(const std::string &folder) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = entry.cFileName;
            // Following these two would recurse without end. Inside do-while, continue still
            // evaluates the condition, so the search moves on.
            if (name == "." || name == "..") {
                continue;
            }
            std::string full = folder + "\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(full);
            } else {
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(search, &entry));
        FindClose(search);
    }
    // Only an empty folder can be removed, hence the contents go first and the search handle is
    // closed before this.
    RemoveDirectoryA(folder.c_str());
}
