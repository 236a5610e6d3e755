// Another opener of a file, for as long as the object lives: what the
// engine's sharing rules have to reckon with.
#ifndef RAVELOX_HELD_FILE_H
#define RAVELOX_HELD_FILE_H

#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

class HeldFile {
public:
    // An empty path holds nothing, for rows of a table that need no holder.
    HeldFile(const std::string &path, DWORD access, DWORD share)
        : handle_(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() {
        if (isOpen()) {
            CloseHandle(handle_);
        }
    }
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

#endif
