# Checks the library search paths of every ELF file this build makes: the
# program, the engine, the tests and, when built, the benchmarks. Each
# RPATH or RUNPATH entry must be absolute or start at $ORIGIN. Given a
# PROBE (a merge through the program's own engine binding, linked like the
# program), it also runs that from an empty folder and checks that the
# loader looks for no library, the engine included, in that folder.
#   cmake -DFILES=<list of the build's ELF files, one a line> -DREADELF=
#         [-DPROBE= -DWORK=] -P CheckSearchPaths.cmake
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

if(PROBE)
    file(REMOVE_RECURSE "${WORK}")
    file(MAKE_DIRECTORY "${WORK}/merge")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH LD_DEBUG=libs
                            "${PROBE}" "${WORK}/merge"
        WORKING_DIRECTORY "${WORK}"
        OUTPUT_VARIABLE probe_out ERROR_VARIABLE loader_log RESULT_VARIABLE failed)
    if(failed OR NOT probe_out MATCHES "engine: /")
        fail("no merge through the engine:\n${probe_out}\n${loader_log}")
    endif()
    string(REGEX MATCHALL "trying file=[^\n]*" tried "${loader_log}")
    list(FILTER tried EXCLUDE REGEX "^trying file=/")
    list(FILTER tried INCLUDE REGEX ".")
    if(tried)
        list(JOIN tried "\n" tried)
        fail("started from ${WORK}, the loader looked there:\n${tried}")
    endif()
    message(STATUS "started from an empty folder, the loader looked for no library there")
    file(REMOVE_RECURSE "${WORK}")
endif()
