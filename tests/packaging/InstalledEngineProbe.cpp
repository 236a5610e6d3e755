// Merges two small files through EngineLibrary, the program's own binding of
// the engine, and prints the path of the engine library that got loaded.
// Copied into an installed bin/ folder, with the program's RUNPATH, it shows
// that the installed program finds the installed engine with no help from
// the environment.
//
// usage: InstalledEngineProbe WORK_FOLDER
#include "merge/EngineLibrary.h"

#include <QString>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <link.h>
#include <string>
#include <string_view>

namespace {

void writeFile(const std::string &path, const std::string &contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::u16string enginePath(const std::string &path) {
    return QString::fromLocal8Bit(path).toStdU16String();
}

// The file the dynamic linker loaded the engine from.
std::string loadedEngine() {
    std::string found;
    dl_iterate_phdr(
        [](dl_phdr_info *info, std::size_t, void *result) {
            const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.ends_with("/libRavelox.so")) {
                *static_cast<std::string *>(result) = name;
                return 1;
            }
            return 0;
        },
        &found);
    return found;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fputs("usage: InstalledEngineProbe WORK_FOLDER\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    writeFile(folder + "/first.txt", "first\n");
    writeFile(folder + "/second.txt", "second\n");

    EngineLibrary engine([](const std::string &what) {
        std::fprintf(stderr, "cannot bind the engine: %s\n", what.c_str());
    });
    const std::string output = folder + "/merged.mrg";
    const bool merged = engine.myCFileOpen(enginePath(output), SeparatorMode::None, 1) == 0 &&
                        engine.myCFileCopy(enginePath(folder + "/first.txt")) == 0 &&
                        engine.myCFileCopy(enginePath(folder + "/second.txt")) == 0 &&
                        engine.myCFileClose() == 0;
    if (!merged || readFile(output) != "first\nsecond\n") {
        std::fputs("the merge through the engine failed\n", stderr);
        return 1;
    }
    std::printf("engine: %s\n", loadedEngine().c_str());
    return 0;
}
