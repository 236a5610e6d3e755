# ravelox_add_test(<name> [SOURCES <file>...] [LIBRARIES <target>...]
#                  [LABELS <label>...] [ENVIRONMENT <VAR=value>...]
#                  [TIMEOUT <seconds>] [LOADS_ENGINE])
#
# A QtTest program built from <name>.cpp and any further SOURCES, linked with
# LIBRARIES and Qt Test, and registered as the test <name> (120 seconds unless
# TIMEOUT says otherwise).
#
# LOADS_ENGINE: the program loads the engine by its file name, as the program
# does, from beside itself in the build tree's bin/, so the engine is built
# first and the program's search path is its own folder.
function(ravelox_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "LOADS_ENGINE" "TIMEOUT"
                          "SOURCES;LIBRARIES;LABELS;ENVIRONMENT")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "ravelox_add_test(${name}): unknown '${arg_UNPARSED_ARGUMENTS}'")
    endif()
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 120)
    endif()

    qt_add_executable(${name} ${name}.cpp ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} Qt6::Test)
    if(arg_LOADS_ENGINE)
        add_dependencies(${name} Ravelox)
        set_target_properties(${name} PROPERTIES BUILD_RPATH "$ORIGIN")
        if(RAVELOX_SANITIZED)
            # The sanitizer runtime interposes dlopen and so becomes its
            # caller, and a caller's RUNPATH is all that dlopen searches. An
            # RPATH of the executable is searched for every caller.
            target_link_options(${name} PRIVATE -Wl,--disable-new-dtags)
        endif()
    endif()

    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
    if(arg_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}")
    endif()
    if(arg_ENVIRONMENT)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
    endif()
endfunction()
