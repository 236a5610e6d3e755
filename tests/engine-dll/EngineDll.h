// Ravelox.dll as a 32-bit Windows caller binds it: loaded by its file name,
// its three functions found by their decorated export names.
#ifndef RAVELOX_ENGINE_DLL_H
#define RAVELOX_ENGINE_DLL_H

#include <stdint.h>

#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

class EngineDll {
public:
    using Open = int16_t(__stdcall *)(const char *path, int16_t mode, int16_t overwrite);
    // The same export, called with full 32-bit slots, as a caller may do.
    using WideOpen = int16_t(__stdcall *)(const char *path, int32_t mode, int32_t overwrite);
    using Copy = int16_t(__stdcall *)(const char *path);
    using Close = int16_t(__stdcall *)();

    EngineDll();
    ~EngineDll();
    EngineDll(const EngineDll &) = delete;
    EngineDll &operator=(const EngineDll &) = delete;

    // What could not be loaded or bound; empty when all is there.
    const std::string &missing() const { return missing_; }

    Open open = nullptr;
    WideOpen wideOpen = nullptr;
    Copy copy = nullptr;
    Close close = nullptr;

private:
    template <typename Function> Function bind(const char *exportName);

    HMODULE module_ = nullptr;
    std::string missing_;
};

#endif
