# Lists every ELF file the build makes, one a line, in
# ${RAVELOX_BUILT_ELF_FILES}: the executables and shared libraries of every
# target that a plain build makes (the tests and the benchmarks too when they
# are on). The list is written once the whole project is configured, for
# tests/packaging/CheckSearchPaths.cmake.
set(RAVELOX_BUILT_ELF_FILES ${CMAKE_BINARY_DIR}/elf-files.txt)

function(ravelox_collect_elf_targets directory out_var)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    set(found "")
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
        if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$" AND NOT excluded)
            list(APPEND found ${target})
        endif()
    endforeach()
    foreach(subdirectory IN LISTS subdirectories)
        ravelox_collect_elf_targets(${subdirectory} below)
        list(APPEND found ${below})
    endforeach()
    set(${out_var} ${found} PARENT_SCOPE)
endfunction()

function(ravelox_write_built_elf_files)
    ravelox_collect_elf_targets(${PROJECT_SOURCE_DIR} targets)
    list(TRANSFORM targets REPLACE "(.+)" "$<TARGET_FILE:\\1>")
    list(JOIN targets "\n" content)
    file(GENERATE OUTPUT ${RAVELOX_BUILT_ELF_FILES} CONTENT "${content}\n")
endfunction()
# At the end of the top folder, after every target is defined.
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL ravelox_write_built_elf_files)
