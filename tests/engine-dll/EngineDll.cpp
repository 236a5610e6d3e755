/*
 * Loads the library and looks up its exports, gathering whatever fails into one text that must be
 * empty before the function pointers are called.
 */
#include "EngineDll.h"

EngineDll::EngineDll() : module_(LoadLibraryA("Ravelox.dll")) {
    if (module_ == nullptr) {
        missing_ = "Ravelox.dll (error " + std::to_string(GetLastError()) + ")";
        return;
    }
    // The @12 counts argument bytes on the stack: three 4-byte slots, even where a parameter is
    // int16_t.
    open = bind<Open>("_myCFileOpen@12");
    wideOpen = bind<WideOpen>("_myCFileOpen@12");
    copy = bind<Copy>("_myCFileCopy@4");
    close = bind<Close>("_myCFileClose@0");
}

EngineDll::~EngineDll() {
    if (module_ != nullptr) {
        FreeLibrary(module_);
    }
}

template <typename Function> Function EngineDll::bind(const char *exportName) {
    FARPROC address = GetProcAddress(module_, exportName);
    if (address == nullptr) {
        missing_ += missing_.empty() ? exportName : std::string(", ") + exportName;
        return nullptr;
    }
    // Through void (*)(), the one function type that converts without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}
