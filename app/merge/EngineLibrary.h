// Binds the merge engine by its file name at run time. The library is loaded
// by the first call that needs it and each function is looked up at its own
// first call; both then stay for the rest of the run. The stop function is
// optional: an engine without it cannot stop a copy part-way, and that is
// no failure.
#pragma once

#include "logic/EngineCalls.h"

#include <functional>
#include <string>

class EngineLibrary : public EngineCalls {
public:
    // Told what is missing (the loader's own text) when the library or a
    // function cannot be bound. It must not return; the program ends if it does.
    using BindFailure = std::function<void(const std::string &what)>;

    static constexpr const char *kFileName = "libRavelox.so";

    explicit EngineLibrary(BindFailure onBindFailure, std::string fileName = kFileName);

    int16_t myCFileOpen(const std::u16string &path, SeparatorMode mode, int16_t overwrite) override;
    int16_t myCFileCopy(const std::u16string &path) override;
    int16_t myCFileClose() override;
    bool myCFileStop() override;

    bool isLoaded() const { return handle_ != nullptr; }

private:
    void *bind(void *&cached, const char *exportName);

    BindFailure onBindFailure_;
    std::string fileName_;
    void *handle_ = nullptr;
    void *open_ = nullptr;
    void *copy_ = nullptr;
    void *close_ = nullptr;
    void *stop_ = nullptr;
    bool stopLookedUp_ = false;
};
