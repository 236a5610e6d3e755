#include "merge/EngineLibrary.h"

#include "Ravelox.h"

#include "pathtext/PathCodec.h"

#include <cstdlib>
#include <dlfcn.h>
#include <utility>

namespace {

using OpenFunction = decltype(&::myCFileOpen);
using CopyFunction = decltype(&::myCFileCopy);
using CloseFunction = decltype(&::myCFileClose);
using StopFunction = int16_t (*)();

// The path's own bytes, escapes and all; the copy lives for one call.
QByteArray FileSystemName(const std::u16string &path) {
    return PathCodec::encode(QStringView(path));
}

} // namespace

EngineLibrary::EngineLibrary(BindFailure onBindFailure, std::string fileName)
    : onBindFailure_(std::move(onBindFailure)), fileName_(std::move(fileName)) {}

void *EngineLibrary::bind(void *&cached, const char *exportName) {
    if (cached != nullptr) {
        return cached;
    }
    if (handle_ == nullptr) {
        // By file name alone: the program's RUNPATH says where it lives.
        handle_ = dlopen(fileName_.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (handle_ != nullptr) {
        dlerror();
        cached = dlsym(handle_, exportName);
    }
    if (cached == nullptr) {
        const char *reason = dlerror();
        onBindFailure_(reason != nullptr ? reason : fileName_ + ": " + exportName + " not found");
        std::_Exit(EXIT_FAILURE);
    }
    return cached;
}

int16_t EngineLibrary::myCFileOpen(const std::u16string &path, SeparatorMode mode,
                                   int16_t overwrite) {
    auto open = reinterpret_cast<OpenFunction>(bind(open_, "myCFileOpen"));
    return open(FileSystemName(path).constData(), engineValue(mode), overwrite);
}

int16_t EngineLibrary::myCFileCopy(const std::u16string &path) {
    auto copy = reinterpret_cast<CopyFunction>(bind(copy_, "myCFileCopy"));
    return copy(FileSystemName(path).constData());
}

int16_t EngineLibrary::myCFileClose() {
    auto close = reinterpret_cast<CloseFunction>(bind(close_, "myCFileClose"));
    return close();
}

// Called while a copy runs on another thread: the library is loaded by then,
// and only this thread looks the stop function up.
bool EngineLibrary::myCFileStop() {
    if (handle_ == nullptr) {
        return false;
    }
    if (!stopLookedUp_) {
        stop_ = dlsym(handle_, "myCFileStop");
        stopLookedUp_ = true;
    }
    if (stop_ == nullptr) {
        return false;
    }
    reinterpret_cast<StopFunction>(stop_)();
    return true;
}
