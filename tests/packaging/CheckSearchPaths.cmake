# Checks the library search paths of every ELF file this build makes: the
# program, the engine, the tests and, when built, the benchmarks. Each
# RPATH or RUNPATH entry must be absolute or start at $ORIGIN.
#   cmake -DFILES=<list of the build's ELF files, one a line> -DREADELF=
#         -P CheckSearchPaths.cmake
include(${CMAKE_CURRENT_LIST_DIR}/PackagingChecks.cmake)

file(STRINGS "${FILES}" files)
if(NOT files)
    fail("${FILES} names no file")
endif()
set(faults "")
foreach(file IN LISTS files)
    if(NOT EXISTS "${file}")
        fail("not built: ${file}")
    endif()
    elf_search_path_faults("${file}" file_faults)
    string(APPEND faults "${file_faults}")
    elf_search_path("${file}" search_path)
    if(search_path STREQUAL "")
        set(search_path "no search path")
    endif()
    message(STATUS "${file}: ${search_path}")
endforeach()
if(faults)
    fail("search path entries that the loader reads against the current folder:\n${faults}")
endif()
list(LENGTH files count)
message(STATUS "${count} ELF files, every search path entry absolute or from $ORIGIN")
